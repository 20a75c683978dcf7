/*
 * Builds the bytes of a sample path list and its report from per-slot rows. Each page is gathered
 * in its own PathSection. An empty slot becomes a zeroed record header, and an occupied one
 * becomes a header whose size field is the path length, followed by the CP949 path. The library
 * header is filled in last, once both sections' lengths give the offsets, and then header and
 * sections are joined into one buffer.
 */
#include "PathListFile.h"

#include <cstdio>

#include "ByteWriter.h"
#include "SoundLibraryFormat.h"
#include "TextCodec.h"

namespace {
const char* const REPORT_HEAD =
    "경로가 존재하지 않는 파일이 있습니다.\r\n경로가 없는 파일이 있을 경우에는 로딩시에 tvm 파일로 부터 "
    "음원이 "
    "로딩됩니다.\r\n\r\n경로가 존재하지 않는 - Wav file list";
const char* const REPORT_OGG_HEAD = "\r\n\r\n경로가 존재하지 않는 - Ogg file list";

// Reads missing over occupied; for example, 2 of 5 occupied rows without a path give "\r\n ( 2/5
// )".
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
  void Add(const PathListRow& row, void (*fill)(uint8_t*, const std::string&, uint32_t)) {
    if (!row.occupied) {
      bytes.Zeros(HEADER);
      return;
    }
    ++occupied;
    const std::string path = StorableSamplePath(row.sourcePath);
    // A row whose path cannot be stored still gets its record, with size 0 and no path bytes, and
    // is listed in the report by its label.
    if (path.empty()) {
      report += "\r\n " + row.label;
      ++missing;
    }
    uint8_t raw[HEADER] = {};
    fill(raw, row.name, static_cast<uint32_t>(path.size()));
    bytes.Bytes(raw, HEADER).Text(path);
  }
};

void FillWav(uint8_t* raw, const std::string& name, uint32_t length) {
  WavRecordHeader{name, WaveFormat(), length}.ToBytes(raw);
}
void FillCompressed(uint8_t* raw, const std::string& name, uint32_t length) {
  CompressedRecordHeader{name, length}.ToBytes(raw);
}
}  // namespace

std::string StorableSamplePath(const std::string& path) {
  if (path.empty()) return std::string();
  std::string stored = Utf8ToCp949(path);
  // The round trip back to UTF-8 catches characters CP949 lacks, which would otherwise be stored
  // as different text.
  if (stored.size() > PATH_LIST_MAX_PATH || Cp949ToUtf8(stored) != path) return std::string();
  return stored;
}

PathListImage BuildPathList(const std::vector<PathListRow>& wavRows, const std::vector<PathListRow>& mRows) {
  PathSection wav, m;
  for (const PathListRow& row : wavRows) wav.Add<WAV_RECORD_HEADER_SIZE>(row, FillWav);
  for (const PathListRow& row : mRows) m.Add<COMPRESSED_RECORD_HEADER_SIZE>(row, FillCompressed);

  PathListImage image;
  // The fixed heads are converted to CP949 here, while labels are appended as they are given.
  image.report = Utf8ToCp949(REPORT_HEAD) + wav.report + Tally(wav.missing, wav.occupied) +
                 Utf8ToCp949(REPORT_OGG_HEAD) + m.report + Tally(m.missing, m.occupied);
  image.missing = wav.missing + m.missing;

  SoundLibraryHeader header;
  header.signature = PATH_LIST_SIGNATURE;
  // The counts include empty slots, trailing ones too, unlike LibraryRecordCount, which stops at
  // the last occupied record.
  header.wavCount = static_cast<uint16_t>(wavRows.size());
  header.compressedCount = static_cast<uint16_t>(mRows.size());
  header.compressedOffset = static_cast<uint32_t>(LIBRARY_HEADER_SIZE + wav.bytes.Position());
  header.endOffset = static_cast<uint32_t>(header.compressedOffset + m.bytes.Position());
  uint8_t raw[LIBRARY_HEADER_SIZE];
  header.ToBytes(raw);
  ByteWriter file;
  file.Bytes(raw, sizeof raw).Bytes(wav.bytes.Data()).Bytes(m.bytes.Data());
  image.bytes = file.Data();
  return image;
}
