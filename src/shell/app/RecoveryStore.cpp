/*
 * Keeps each running editor's recovery copies in one folder, keyed by session. Open takes an
 * exclusive flock on SESSION.lock. Write builds SESSION-N.part through WriteChartCopy, renames it
 * to SESSION-N, removes the session's previous copy and records under a mutex what was written, so
 * HoldsCopyOf can compare from another thread. List works only on sessions whose lock is free: it
 * deletes their unfinished and older copies, reads the newest with ReadCopy and drops unreadable
 * ones and orphaned locks. Remove deletes one listed copy.
 */
#include "RecoveryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "AtomicFile.h"
#include "ChartFormats.h"
#include "PathUtil.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* PART = ".part";
constexpr const char* LOCK = ".lock";

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "SESSION-N" (or "SESSION-N.part") into its session and generation; false for other names.
bool SplitCopyName(std::string name, std::string& session, uint64_t& generation) {
  // "123.456-7.part" gives session "123.456" and generation 7. The last dash splits the name, and
  // Open's session names hold no dash.
  if (EndsWith(name, PART)) name.resize(name.size() - std::string(PART).size());
  const auto dash = name.rfind('-');
  // This rejects names with no dash, an empty session ("-5") or an empty number ("abc-").
  if (dash == std::string::npos || dash == 0 || dash + 1 == name.size()) return false;
  generation = 0;
  for (size_t i = dash + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    generation = generation * 10 + static_cast<uint64_t>(name[i] - '0');
  }
  session = name.substr(0, dash);
  return true;
}

// Whether an editor still holds the session's lock (this one included).
bool SessionRuns(const std::string& root, const std::string& session) {
  const int fd = ::open(JoinPath(root, session + LOCK).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // flock locks belong to the open file description, so this fresh descriptor conflicts even with
  // this process's own lock, and its session counts as running. Closing it drops any lock it got.
  // A missing lock file means not running.
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

void RemoveTree(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
}
}  // namespace

bool WriteChartCopy(const std::string& folder, RecoverySnapshot& snapshot, std::string& error) {
  ChartHeader& h = snapshot.chart.m_header;
  // A chart never saved has neither the signature the reader looks for nor a library name yet.
  h.SetSignature("tvn");
  if (h.SoundLibraryName().empty()) h.SetSoundLibraryName(RecoveryFiles::DEFAULT_LIBRARY);
  TvnFormat::StoreLayout(snapshot.chart);
  std::vector<uint8_t> bytes;
  FormatError formatError;
  if (!TvnFormat().Write(snapshot.chart, bytes, formatError)) {
    error = formatError.Text();
    return false;
  }
  // copy.info is written last. A folder cut off before it has no description, and ReadCopy yields
  // nothing for it.
  if (!WriteFileAtomically(JoinPath(folder, RecoveryFiles::CHART), bytes, error)) return false;

  AtomicFile library;
  const std::string libraryPath = JoinPath(folder, h.SoundLibraryName());
  // The steps short-circuit. The error comes from AtomicFile, else "not written" when the library
  // writer returned anything but WRITTEN.
  if (!library.Open(libraryPath) ||
      WriteSoundLibraryImage(snapshot.library, false, library.File()) != LibraryWriteResult::WRITTEN ||
      !library.Commit()) {
    error = libraryPath + ": " + (library.Error().empty() ? "not written" : library.Error());
    return false;
  }
  return WriteCopyInfo(folder, snapshot.originalPath, snapshot.time, error);
}

RecoveryStore::RecoveryStore(std::string root) : m_root(std::move(root)) {}

RecoveryStore::~RecoveryStore() {
  // The copy stays: only a save or a clean close removes it. The lock goes with the process.
  if (m_lockFd >= 0) ::close(m_lockFd);
}

bool RecoveryStore::Open() {
  // Calling it again after success does nothing.
  if (m_lockFd >= 0) return true;
  std::error_code ec;
  fs::create_directories(m_root, ec);
  std::error_code folder;
  if (!fs::is_directory(m_root, folder)) {
    // The create_directories error comes first, since it says why the folder is missing; then the
    // is_directory error; then fixed text.
    m_openError = ec ? ec.message() : folder ? folder.message() : "it is not a folder";
    return false;
  }
  // Another editor listing the folder may take an unlocked lock file for a dead session's and
  // remove it between the open and the lock: then the lock is taken again on a new file.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Each try takes a new session name from the pid and the current milliseconds.
    m_session = std::to_string(::getpid()) + "." + std::to_string(CopyClockNow());
    const std::string lock = JoinPath(m_root, m_session + LOCK);
    m_lockFd = ::open(lock.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (m_lockFd < 0) {
      m_openError = lock + ": " + SystemErrorText(errno);
      return false;
    }
    struct stat held {
    }, named{};
    // The locked descriptor's inode must be the file now at the name. If another editor removed it
    // after the open, stat fails or the inodes differ, and the loop tries again.
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0 && ::fstat(m_lockFd, &held) == 0 &&
        ::stat(lock.c_str(), &named) == 0 && held.st_ino == named.st_ino)
      return true;
    ::close(m_lockFd);
    // This reset keeps the destructor and Write from treating a closed descriptor as the lock.
    m_lockFd = -1;
  }
  m_openError = "its lock file was taken away at every try";
  return false;
}

bool RecoveryStore::Write(RecoverySnapshot& snapshot, std::string& error) {
  if (m_lockFd < 0 && !Open()) {
    error = m_root + ": the recovery folder cannot be used (" + m_openError + ")";
    return false;
  }
  // This is looked up before the new copy exists, so the scan cannot return the new one.
  const std::string previous = OwnCopy();
  // Taken before the writer fills in the chart's file fields.
  Written written{snapshot.chart, snapshot.originalPath, snapshot.sampleRevision};
  // The generation rises even when a write fails, so names never repeat within a session: the
  // first copy is "PID.MILLIS-1".
  const std::string name = m_session + "-" + std::to_string(++m_generation);
  const std::string part = JoinPath(m_root, name + PART);
  // This clears any leftover unfinished folder of the same name.
  RemoveTree(part);
  std::error_code ec;
  if (!fs::create_directory(part, ec)) {
    error = part + ": " + ec.message();
    return false;
  }
  if (!WriteChartCopy(part, snapshot, error)) {
    RemoveTree(part);
    return false;
  }
  // The copy appears whole, under its final name, in one step.
  if (std::rename(part.c_str(), JoinPath(m_root, name).c_str()) != 0) {
    error = part + ": " + SystemErrorText(errno);
    RemoveTree(part);
    return false;
  }
  // The old copy goes only after the new one stands under its final name, so one complete copy
  // exists at every moment.
  if (!previous.empty()) RemoveTree(previous);
  std::lock_guard<std::mutex> lock(m_writtenMutex);
  m_written = std::move(written);
  return true;
}

bool RecoveryStore::HoldsCopyOf(const RecoverySnapshot& snapshot) const {
  std::lock_guard<std::mutex> lock(m_writtenMutex);
  // The revision and path are compared first, and chart equality only if both match.
  return m_written && m_written->sampleRevision == snapshot.sampleRevision &&
         m_written->originalPath == snapshot.originalPath && m_written->chart == snapshot.chart;
}

std::string RecoveryStore::OwnCopy() const {
  // Before Open there is no session and nothing to find.
  if (m_session.empty()) return std::string();
  std::string best;
  uint64_t bestGeneration = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(m_root, ec)) {
    const std::string name = e.path().filename().string();
    std::string session;
    uint64_t generation;
    // Unfinished copies never count as this session's copy.
    if (EndsWith(name, PART) || !SplitCopyName(name, session, generation) || session != m_session) continue;
    if (best.empty() || generation > bestGeneration) {
      best = e.path().string();
      bestGeneration = generation;
    }
  }
  return best;
}

void RecoveryStore::RemoveOwn() {
  {
    std::lock_guard<std::mutex> lock(m_writtenMutex);
    m_written.reset();
  }
  std::error_code ec;
  std::vector<std::string> own;
  // Paths are gathered first and removed afterwards, so the folder is not changed while it is
  // being iterated.
  for (const auto& e : fs::directory_iterator(m_root, ec)) {
    std::string session;
    uint64_t generation;
    // SplitCopyName strips ".part", so unfinished copies are removed too.
    if (SplitCopyName(e.path().filename().string(), session, generation) && session == m_session)
      own.push_back(e.path().string());
  }
  for (const std::string& path : own) RemoveTree(path);
}

std::vector<ChartCopyInfo> RecoveryStore::List() const {
  struct Newest {
    std::string path;
    uint64_t generation = 0;
  };
  // Each session's lock is probed once per call and cached.
  std::map<std::string, bool> runs;
  auto running = [&](const std::string& session) {
    auto it = runs.find(session);
    if (it == runs.end()) it = runs.emplace(session, SessionRuns(m_root, session)).first;
    return it->second;
  };
  std::map<std::string, Newest> newest;
  std::vector<std::string> dropped;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(m_root, ec)) {
    const std::string name = e.path().filename().string();
    std::string session;
    uint64_t generation;
    // This skips non-folders, foreign names and running sessions, this one included.
    if (!e.is_directory(ec) || !SplitCopyName(name, session, generation) || running(session)) continue;
    if (EndsWith(name, PART)) {
      dropped.push_back(e.path().string());  // cut off while it was written
      continue;
    }
    Newest& n = newest[session];
    // With generations 3 then 5, or 5 then 3, generation 3 is dropped either way and 5 is kept.
    if (!n.path.empty() && n.generation > generation) {
      dropped.push_back(e.path().string());
      continue;
    }
    if (!n.path.empty()) dropped.push_back(n.path);
    n = {e.path().string(), generation};
  }
  // Removal waits until the scan is done.
  for (const std::string& path : dropped) RemoveTree(path);
  std::vector<ChartCopyInfo> copies;
  std::set<std::string> offered;
  for (const auto& [session, n] : newest) {
    if (auto info = ReadCopy(n.path)) {
      copies.push_back(*info);
      offered.insert(session);
    } else {
      // An unreadable newest copy leaves its session with nothing offered, so the loop below also
      // removes its lock.
      RemoveTree(n.path);  // not a copy that could be opened
    }
  }
  // The locks of sessions that ended with nothing left to offer.
  for (const auto& e : fs::directory_iterator(m_root, ec)) {
    const std::string name = e.path().filename().string();
    if (!EndsWith(name, LOCK)) continue;
    const std::string session = name.substr(0, name.size() - std::string(LOCK).size());
    // A lock goes only when its session offered nothing and is not running. Lock files of sessions
    // not seen above are probed here.
    if (!offered.count(session) && !running(session)) fs::remove(e.path(), ec);
  }

  // The order follows copy.info's time, not the generation.
  std::sort(copies.begin(), copies.end(),
            [](const ChartCopyInfo& a, const ChartCopyInfo& b) { return a.time > b.time; });
  return copies;
}

void RecoveryStore::Remove(const ChartCopyInfo& copy) const {
  RemoveTree(copy.folder);
  std::string session;
  uint64_t generation;
  // If the name is not a copy's or the session still runs, the lock stays.
  if (!SplitCopyName(FileNamePart(copy.folder), session, generation) || SessionRuns(m_root, session)) return;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(m_root, ec)) {
    std::string other;
    // Any entry of the session that is left, an unfinished copy included, keeps the lock.
    if (SplitCopyName(e.path().filename().string(), other, generation) && other == session) return;
  }
  fs::remove(JoinPath(m_root, session + LOCK), ec);
}
