#pragma once
// The earlier versions of charts that saves replaced, in the history folder: one folder per
// chart ("NAME-HASH", the hash of the chart's full path), one folder per version inside it,
// named by the time it was kept so that names sort oldest first. A version holds the chart file
// and the library it replaced, as ChartCopyInfo describes; only the newest `versions` are kept.
//
// A version is a second name for the replaced file where the history folder shares a file
// system with the chart (every writer of the editor replaces files by renaming a new one over
// them, so the old contents stay with the version), else a copy of its bytes.

#include <string>
#include <vector>

#include "ChartFiles.h"
#include "RecoveryCopy.h"

class HistoryShelf : public SaveHistoryPort {
 public:
  HistoryShelf(std::string root, int versions) : m_root(std::move(root)), m_versions(versions) {}

  const std::string& Root() const { return m_root; }
  // How many versions each chart keeps (0: none; fewer than before drops the oldest at the
  // next save).
  void SetVersions(int versions) { m_versions = versions; }
  int Versions() const { return m_versions; }

  // SaveHistoryPort: keeps the chart about to be replaced (and its library) as a version of
  // the chart at `chartPath`; nothing when there is no file yet or no version is kept.
  std::string Keep(const std::string& chartPath, const std::string& libraryPath) override;
  void Forget(const std::string& kept) override;
  std::string TakeKeepProblem() override;

  // The versions of the chart at `chartPath`, newest first.
  std::vector<ChartCopyInfo> List(const std::string& chartPath) const;
  // The folder of the chart's versions.
  std::string FolderOf(const std::string& chartPath) const;

 private:
  // Fails Keep with its reason (kept for TakeKeepProblem); always an empty version.
  std::string KeepFailed(const std::string& reason);

  std::string m_root;
  int m_versions;
  std::string m_keepProblem;
  bool m_keepProblemTold = false;
};
