#pragma once
// The recovery folder: the copies autosave writes while a chart is modified, and the copies
// left by editors that did not close cleanly.
//
// Layout: each running editor is one session "PID.MILLIS", holding a lock on
// "SESSION.lock" for as long as it runs (the system lets the lock go when the process dies,
// however it dies). A copy is written into "SESSION-N.part" and renamed to "SESSION-N" once
// complete, then the session's older copies go: a kill at any moment leaves the last complete
// copy. Only the copies of sessions whose lock is free are listed, so two editors running at
// once never offer or remove each other's copies.
//
// No toolkit here: the window takes snapshots and runs Write on a worker thread.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Chart.h"
#include "RecoveryCopy.h"
#include "SoundLibrary.h"

// What a recovery copy is made from: taken on the editor's thread (the chart is a value and
// the library image owns its bytes), serialised and written on another.
struct RecoverySnapshot {
  Chart chart;
  std::string originalPath;
  SoundLibraryImage library;
  uint64_t sampleRevision = 0;  // the samples' revision (SampleCatalogues::Revision) when taken
  int64_t time = 0;             // milliseconds since 1970
};

// Writes the snapshot's chart and library into `folder` with the project's writers (the
// library plain, under the name the chart's header gives, else RecoveryFiles::DEFAULT_LIBRARY),
// then copy.info. The snapshot's chart gets its signature, layout and library name filled in.
bool WriteChartCopy(const std::string& folder, RecoverySnapshot& snapshot, std::string& error);

class RecoveryStore {
 public:
  explicit RecoveryStore(std::string root);
  ~RecoveryStore();
  RecoveryStore(const RecoveryStore&) = delete;
  RecoveryStore& operator=(const RecoveryStore&) = delete;

  const std::string& Root() const { return m_root; }
  // Makes the folder and takes this session's lock. False when the folder cannot be made.
  bool Open();
  // Writes the snapshot as this session's copy; the previous one goes only once it is complete.
  // One caller at a time.
  bool Write(RecoverySnapshot& snapshot, std::string& error);
  // Whether this session's newest copy was written from the same chart, path and sample
  // revision as `snapshot` (its library bytes and time aside): a new copy would hold nothing
  // the old one lacks. False while there is no copy (none written yet, or RemoveOwn since).
  bool HoldsCopyOf(const RecoverySnapshot& snapshot) const;
  // Removes this session's copies (after a save or a clean close).
  void RemoveOwn();
  // This session's newest copy ("" when there is none).
  std::string OwnCopy() const;
  // The copies of sessions that no longer run, newest first. Their unfinished copies and older
  // generations are removed on the way.
  std::vector<ChartCopyInfo> List() const;
  // Removes a listed copy, and its session's lock file once nothing of the session is left.
  void Remove(const ChartCopyInfo& copy) const;

 private:
  std::string m_root;
  std::string m_session;
  int m_lockFd = -1;
  std::string m_openError;  // why the folder could not be used
  uint64_t m_generation = 0;
  // What the newest copy was written from (Write runs on a worker, HoldsCopyOf on the window's
  // thread). The chart shares its records with the editor's, so keeping it costs little.
  struct Written {
    Chart chart;
    std::string originalPath;
    uint64_t sampleRevision = 0;
  };
  mutable std::mutex m_writtenMutex;
  std::optional<Written> m_written;
};
