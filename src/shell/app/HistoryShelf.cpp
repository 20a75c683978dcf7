/*
 * Keeps earlier chart versions under a root folder. Each chart path maps to a folder named by its
 * file name and a hash of the full path. Keep makes a time-named version folder, files the chart
 * (and the library, if one is given) into it through CopyFileTo, writes its copy info and trims
 * the oldest folders beyond the kept count. On a failure it removes the half-made version and
 * records the first reason, which TakeKeepProblem hands out once. List reads the version folders
 * back, newest first.
 */
#include "HistoryShelf.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ChartHeader.h"
#include "PathUtil.h"
#include "RawFile.h"

namespace fs = std::filesystem;

namespace {
bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The library name the chart's header gives (the name a copy keeps its library under).
std::string HeaderLibraryName(const std::string& chartPath) {
  const std::optional<ChartHeader> header = ReadChartHeader(chartPath);
  return header ? header->SoundLibraryName() : std::string();
}

// The version folders of one chart, oldest first.
std::vector<std::string> VersionFolders(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_directory(ec)) names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

std::string HistoryShelf::FolderOf(const std::string& chartPath) const {
  // Hashing the full path keeps apart two charts that share a file name but lie in different
  // folders.
  uint64_t h = 14695981039346656037ull;  // FNV-1a, stable across runs
  for (unsigned char c : chartPath) h = (h ^ c) * 1099511628211ull;
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016" PRIx64, h);
  std::string name = FileNamePart(chartPath);
  // Slashes and control characters become '_' so that the name stays a single folder level; it is
  // then cut to 64 bytes.
  for (char& c : name)
    if (c == '/' || static_cast<unsigned char>(c) < 32) c = '_';
  if (name.size() > 64) name.resize(64);
  return JoinPath(m_root, name + "-" + hash);
}

std::string HistoryShelf::KeepFailed(const std::string& reason) {
  // Only the first reason is kept; later failures do not replace it.
  if (m_keepProblem.empty()) m_keepProblem = reason;
  return std::string();
}

std::string HistoryShelf::TakeKeepProblem() {
  // The problem is told at most once per shelf: after the first hand-out, every later call returns
  // empty.
  if (m_keepProblemTold || m_keepProblem.empty()) return std::string();
  m_keepProblemTold = true;
  return m_keepProblem;
}

std::string HistoryShelf::Keep(const std::string& chartPath, const std::string& libraryPath) {
  if (m_versions <= 0 || !IsFile(chartPath)) return std::string();
  const std::string chartFolder = FolderOf(chartPath);
  std::error_code ec;
  fs::create_directories(chartFolder, ec);
  if (ec) return KeepFailed(chartFolder + ": " + ec.message());
  // Names sort by time; a counter tells apart versions kept in the same millisecond.
  const int64_t now = CopyClockNow();
  std::string version;
  // The zero-padded time and counter make the names sort in time order. Because create_directory
  // returns false when the name already exists, a taken "-000" moves on to "-001", for up to 1000
  // tries.
  for (int n = 0; n < 1000; ++n) {
    char name[48];
    std::snprintf(name, sizeof name, "%016" PRId64 "-%03d", now, n);
    version = JoinPath(chartFolder, name);
    if (fs::create_directory(version, ec)) break;
    version.clear();
  }
  if (version.empty()) return KeepFailed(chartFolder + ": " + (ec ? ec.message() : "no free version name"));

  bool kept = CopyFileTo(chartPath, JoinPath(version, RecoveryFiles::CHART));
  if (kept && !libraryPath.empty() && IsFile(libraryPath)) {
    std::string name = HeaderLibraryName(chartPath);
    // A header name holding '/' would point outside the version folder, so the library file's own
    // name is used instead.
    if (name.empty() || name.find('/') != std::string::npos) name = FileNamePart(libraryPath);
    kept = CopyFileTo(libraryPath, JoinPath(version, name));
  }
  std::string infoError;
  if (!kept || !WriteCopyInfo(version, chartPath, now, infoError)) {
    // errno is taken before remove_all can change it.
    const int err = errno;
    fs::remove_all(version, ec);
    return KeepFailed(kept ? infoError : version + ": " + SystemErrorText(err ? err : EIO));
  }
  // The oldest go beyond the number kept.
  const std::vector<std::string> all = VersionFolders(chartFolder);
  // VersionFolders lists the oldest first, so with m_versions 3 and five folders, i runs 0 and 1
  // and removes the two oldest.
  for (size_t i = 0; i + static_cast<size_t>(m_versions) < all.size(); ++i) fs::remove_all(all[i], ec);
  return version;
}

void HistoryShelf::Forget(const std::string& kept) {
  if (kept.empty()) return;
  std::error_code ec;
  fs::remove_all(kept, ec);
}

std::vector<ChartCopyInfo> HistoryShelf::List(const std::string& chartPath) const {
  std::vector<ChartCopyInfo> versions;
  for (const std::string& folder : VersionFolders(FolderOf(chartPath)))
    if (auto info = ReadCopy(folder)) versions.push_back(*info);
  // Folders that ReadCopy cannot read are skipped; reversing the oldest-first order gives newest
  // first.
  std::reverse(versions.begin(), versions.end());
  return versions;
}
