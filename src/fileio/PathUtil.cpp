/*
 * Splits and joins paths as plain strings without touching the file system, and checks that a name
 * has no folder part.
 */
#include "PathUtil.h"

#include <cctype>

namespace {
std::string::size_type LastSeparator(const std::string& path) {
  auto pos = path.rfind('/');
  // A '\' is looked for only when there is no '/': in "a\b/c" the split falls at the '/'.
  if (pos == std::string::npos) pos = path.rfind('\\');
  return pos;
}
}  // namespace

std::string DirectoryPart(const std::string& path) {
  auto pos = LastSeparator(path);
  return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string FileNamePart(const std::string& path) {
  auto pos = LastSeparator(path);
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string ExtensionPart(const std::string& path) {
  // "a.b.tvn" gives "tvn"; a path without a dot gives an empty extension.
  auto pos = path.rfind('.');
  return pos == std::string::npos ? std::string() : path.substr(pos + 1);
}

std::string LowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  // No separator is doubled: "songs/" and "x" give "songs/x".
  if (last == '/' || last == '\\') return folder + name;
  return folder + "/" + name;
}

std::string PlainFileNameProblem(const std::string& name) {
  if (name.empty()) return "the name is empty";
  // Only the exact names "." and ".." are refused here; other names made of dots pass.
  if (name == "." || name == "..") return "\"" + name + "\" names a folder";
  if (name.find_first_of("/\\") != std::string::npos) return "\"" + name + "\" has a folder part";
  return std::string();
}
