// Writing the sample path list and its NoPath.inf report.
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "AtomicFile.h"
#include "PathListFile.h"
#include "PathUtil.h"
#include "Prompter.h"
#include "SoundLibrary.h"
#include "SoundLibraryFormat.h"

namespace {
constexpr int M_BASE = CompressedSampleSet::FIRST_M_INDEX;

// Commit is reached only after the whole write succeeds, so a failed open or short write returns
// false without committing.
bool WriteWhole(const std::string& path, const void* data, size_t n) {
  AtomicFile out;
  if (!out.Open(path)) return false;
  // With n of zero nothing is written and an empty file is committed.
  if (n && out.File().Write(data, n) != n) return false;
  return out.Commit();
}
}  // namespace

PathListImage SoundLibrary::BuildPathList() const {
  const SampleBank& bank = m_cat.Bank();
  // Both catalogues are cut to LIBRARY_MAX_RECORDS; an empty slot keeps a default-constructed row,
  // and std::max keeps a negative count from sizing the vector.
  const int wavSlots = std::min(m_cat.Wav().Count(), LIBRARY_MAX_RECORDS);
  const int mSlots = std::min(m_cat.Compressed().Count(), LIBRARY_MAX_RECORDS);
  std::vector<PathListRow> wav(static_cast<size_t>(std::max(wavSlots, 0)));
  for (int i = 0; i < wavSlots; ++i)
    if (const WavVoice* voice = bank.WavAt(i))
      wav[i] = {true, m_cat.Wav().Row(i), m_cat.Wav().Name(i), voice->SourcePath()};
  std::vector<PathListRow> m(static_cast<size_t>(std::max(mSlots, 0)));
  for (int i = 0; i < mSlots; ++i)
    if (bank.Compressed().HasCompressed(M_BASE + i))
      m[i] = {true, m_cat.Compressed().Row(i), m_cat.Compressed().Name(i),
              bank.Compressed().CompressedPath(M_BASE + i)};
  return ::BuildPathList(wav, m);
}

void SoundLibrary::ReportPathList(const PathListImage& list) {
  const std::string reportPath = JoinPath(m_reportFolder, "NoPath.inf");
  // A report that cannot be written goes through CannotOpen but does not stop the save.
  if (!WriteWhole(reportPath, list.report.data(), list.report.size())) CannotOpen(reportPath);
  if (list.missing > 0)
    m_prompter.ShowMessage(
        "Because this file way material does not exist, therefore deletion way material(.Tsp).\n(Please "
        "refer to "
        "NoPath.Inf file.)",
        "Confirmation", MessageIcon::Information);
}

bool SoundLibrary::SaveSamplePathList(const std::string& path) {
  // The report is written before the check, so NoPath.inf is renewed on every attempt, even one
  // that removes the list.
  const PathListImage list = BuildPathList();
  ReportPathList(list);
  if (list.missing > 0) {
    // An older list would name paths the samples no longer come from.
    ::unlink(path.c_str());
    return false;
  }
  if (!WriteWhole(path, list.bytes.data(), list.bytes.size())) {
    CannotOpen(path);
    return false;
  }
  return true;
}
