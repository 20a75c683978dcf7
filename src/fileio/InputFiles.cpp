/*
 * Records each input's device and inode when it is noted, and matches an output by those numbers
 * after stat has followed any links.
 */
#include "InputFiles.h"

#include <sys/stat.h>

void InputFiles::Add(const std::string& path, const std::string& role) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return;
  m_inputs.push_back(Input{path, role, st.st_dev, st.st_ino});
}

const InputFiles::Input* InputFiles::Find(const std::string& output) const {
  struct stat st {};
  if (output.empty() || ::stat(output.c_str(), &st) != 0) return nullptr;
  for (const Input& in : m_inputs)
    if (in.device == st.st_dev && in.inode == st.st_ino) return &in;
  return nullptr;
}

std::string InputFiles::Refusal(const std::string& output) const {
  const Input* in = Find(output);
  if (!in) return std::string();
  // The input's own path is added only when it is spelled differently from the output, as "out.tvn
  // is the chart (in.tvn)".
  const std::string same = in->path == output ? std::string() : " (" + in->path + ")";
  return output + " is " + in->role + same + "; writing it would replace an input";
}
