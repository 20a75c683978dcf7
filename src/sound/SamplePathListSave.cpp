// Writing the sample path list and its NoPath.inf report.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "AtomicFile.h"
#include "ByteWriter.h"
#include "PathUtil.h"
#include "Prompter.h"
#include "SoundLibrary.h"
#include "SoundLibraryFormat.h"
#include "TextCodec.h"

namespace {
constexpr int M_BASE = CompressedSampleSet::FIRST_M_INDEX;

const char* const REPORT_HEAD =
    "경로가 존재하지 않는 파일이 있습니다.\r\n경로가 없는 파일이 있을 경우에는 로딩시에 tvm 파일로 부터 "
    "음원이 "
    "로딩됩니다.\r\n\r\n경로가 존재하지 않는 - Wav file list";
const char* const REPORT_OGG_HEAD = "\r\n\r\n경로가 존재하지 않는 - Ogg file list";

// The path as the list stores it (CP949), or empty when it cannot be stored so that it reads
// back as the same path: none, too long, or with characters the code page lacks.
std::string StorablePath(const std::string& path) {
  if (path.empty()) return std::string();
  std::string stored = Utf8ToCp949(path);
  if (stored.size() > PATH_LIST_MAX_PATH || Cp949ToUtf8(stored) != path) return std::string();
  return stored;
}

std::string Tally(int missing, int occupied) {
  char text[48];
  std::snprintf(text, sizeof text, "\r\n ( %d/%d )", missing, occupied);
  return text;
}

// One section of the list; appends the rows of slots without a path to the report.
struct PathSection {
  ByteWriter bytes;
  std::string report;
  int missing = 0;
  int occupied = 0;

  template <size_t HEADER>
  void Add(const std::string& row, const std::string& name, const std::string& sourcePath,
           void (*fill)(uint8_t*, const std::string&, uint32_t)) {
    ++occupied;
    const std::string path = StorablePath(sourcePath);
    if (path.empty()) {
      report += "\r\n " + row;
      ++missing;
    }
    uint8_t raw[HEADER] = {};
    fill(raw, name, static_cast<uint32_t>(path.size()));
    bytes.Bytes(raw, HEADER).Text(path);
  }
  void Empty(size_t header) { bytes.Zeros(header); }
};

void FillWav(uint8_t* raw, const std::string& name, uint32_t length) {
  WavRecordHeader{name, WaveFormat(), length}.ToBytes(raw);
}
void FillCompressed(uint8_t* raw, const std::string& name, uint32_t length) {
  CompressedRecordHeader{name, length}.ToBytes(raw);
}

bool WriteWhole(const std::string& path, const void* data, size_t n) {
  AtomicFile out;
  if (!out.Open(path)) return false;
  if (n && out.File().Write(data, n) != n) return false;
  return out.Commit();
}
}  // namespace

bool SoundLibrary::SaveSamplePathList(const std::string& path) {
  const SampleBank& bank = m_cat.Bank();
  const int wavSlots = std::min(m_cat.Wav().Count(), LIBRARY_MAX_RECORDS);
  const int mSlots = std::min(m_cat.Compressed().Count(), LIBRARY_MAX_RECORDS);

  PathSection wav;
  for (int i = 0; i < wavSlots; ++i) {
    const WavVoice* voice = bank.WavAt(i);
    if (!voice)
      wav.Empty(WAV_RECORD_HEADER_SIZE);
    else
      wav.Add<WAV_RECORD_HEADER_SIZE>(m_cat.Wav().Row(i), m_cat.Wav().Name(i), voice->SourcePath(), FillWav);
  }
  PathSection m;
  for (int i = 0; i < mSlots; ++i) {
    if (!bank.Compressed().HasCompressed(M_BASE + i))
      m.Empty(COMPRESSED_RECORD_HEADER_SIZE);
    else
      m.Add<COMPRESSED_RECORD_HEADER_SIZE>(m_cat.Compressed().Row(i), m_cat.Compressed().Name(i),
                                           bank.Compressed().CompressedPath(M_BASE + i), FillCompressed);
  }

  const std::string report = Utf8ToCp949(REPORT_HEAD) + wav.report + Tally(wav.missing, wav.occupied) +
                             Utf8ToCp949(REPORT_OGG_HEAD) + m.report + Tally(m.missing, m.occupied);
  const std::string reportPath = JoinPath(m_reportFolder, "NoPath.inf");
  if (!WriteWhole(reportPath, report.data(), report.size())) CannotOpen(reportPath);

  if (wav.missing + m.missing > 0) {
    m_prompter.ShowMessage(
        "Because this file way material does not exist, therefore deletion way material(.Tsp).\n(Please "
        "refer to "
        "NoPath.Inf file.)",
        "Confirmation", MessageIcon::Information);
    // An older list would name paths the samples no longer come from.
    ::unlink(path.c_str());
    return false;
  }

  SoundLibraryHeader header;
  header.signature = PATH_LIST_SIGNATURE;
  header.wavCount = static_cast<uint16_t>(wavSlots);
  header.compressedCount = static_cast<uint16_t>(mSlots);
  header.compressedOffset = static_cast<uint32_t>(LIBRARY_HEADER_SIZE + wav.bytes.Position());
  header.endOffset = static_cast<uint32_t>(header.compressedOffset + m.bytes.Position());
  uint8_t raw[LIBRARY_HEADER_SIZE];
  header.ToBytes(raw);
  ByteWriter file;
  file.Bytes(raw, sizeof raw).Bytes(wav.bytes.Data()).Bytes(m.bytes.Data());
  if (!WriteWhole(path, file.Data().data(), file.Position())) {
    CannotOpen(path);
    return false;
  }
  return true;
}
