/*
 * Writes and reads the description of a recovery copy and checks the chart header inside it.
 * WriteCopyInfo stores the original path as lowercase hex and the time as decimal milliseconds,
 * one "key=value" line each. ReadCopy parses those lines back and needs both keys. It then reads
 * the copy's chart header through ReadChartHeader, which accepts only the default writer's
 * signature, and fills in the title, the note counts and the combined size of chart and library.
 */
#include "RecoveryCopy.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "AtomicFile.h"
#include "ChartHeader.h"
#include "FileFormat.h"
#include "FormatRegistry.h"
#include "PathUtil.h"
#include "TextCodec.h"

namespace fs = std::filesystem;

namespace {
// Paths may hold any byte but NUL (newlines included), so the description keeps them in hex.
std::string Hex(const std::string& bytes) {
  // Each byte becomes two digits, high nibble first: "/a" (bytes 0x2f, 0x61) becomes "2f61".
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::optional<std::string> Unhex(const std::string& text) {
  // An odd length cannot be whole pairs. Uppercase digits are rejected as well, since Hex writes
  // only lowercase ones.
  if (text.size() % 2) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = value(text[i]), lo = value(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // For "2f": 2 * 16 + 15 = 47.
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

uint64_t SizeOf(const std::string& path) {
  std::error_code ec;
  const auto n = fs::file_size(path, ec);
  // A missing or unmeasurable file counts as zero bytes, so the size totals only what could be
  // measured.
  return ec ? 0 : n;
}
}  // namespace

std::string ChartCopyInfo::DisplayName() const {
  if (!title.empty()) return title;
  if (!originalPath.empty()) return FileNamePart(originalPath);
  return "(untitled)";
}

std::optional<ChartHeader> ReadChartHeader(const std::string& path) {
  RawFile f;
  ChartHeader header;
  if (!f.OpenRead(path)) return std::nullopt;
  // A file shorter than the header reads fewer bytes and yields nothing.
  const bool whole = f.Read(header.Data(), TVN_HEADER_SIZE) == TVN_HEADER_SIZE;
  f.Close();
  if (!whole) return std::nullopt;
  // Copies and kept versions are written by the format that saves charts; a file whose
  // signature says otherwise is no chart header to trust.
  const FormatRegistry& registry = FormatRegistry::Standard();
  // The signature must pick out the registry's default writer; any other match, or none, rejects
  // the file.
  if (registry.BySignature(header.Data(), TVN_HEADER_SIZE) != registry.DefaultWriter()) return std::nullopt;
  return header;
}

int64_t CopyClockNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool CopyFileTo(const std::string& from, const std::string& to) {
  std::error_code ec;
  // link fails on an existing name, so the target goes first; a target that does not exist only
  // sets ec.
  fs::remove(to, ec);
  // The link shares the file's data without copying it. It fails across file systems, and then the
  // bytes are copied.
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

bool WriteCopyInfo(const std::string& folder, const std::string& originalPath, int64_t time, std::string& error) {
  // Path "/a" at time 5 gives "path=2f61\ntime=5\n".
  const std::string text = "path=" + Hex(originalPath) + "\ntime=" + std::to_string(time) + "\n";
  return WriteFileAtomically(JoinPath(folder, RecoveryFiles::INFO),
                             std::vector<uint8_t>(text.begin(), text.end()), error);
}

std::optional<ChartCopyInfo> ReadCopy(const std::string& folder) {
  ChartCopyInfo info;
  info.folder = folder;
  info.chartFile = JoinPath(folder, RecoveryFiles::CHART);
  FileImage text;
  FormatError error;
  if (!ReadWholeFile(JoinPath(folder, RecoveryFiles::INFO), text, error)) return std::nullopt;
  bool havePath = false, haveTime = false;
  std::string rest(reinterpret_cast<const char*>(text.data.get()), text.size);
  for (size_t start = 0; start < rest.size();) {
    size_t end = rest.find('\n', start);
    // A last line without a newline is still read.
    if (end == std::string::npos) end = rest.size();
    const std::string line = rest.substr(start, end - start);
    start = end + 1;
    // This is a prefix test. Unknown lines are skipped, and a repeated key keeps its last value.
    if (line.rfind("path=", 0) == 0) {
      const auto path = Unhex(line.substr(5));
      // A path that is not valid hex makes the whole copy unreadable, not just its path.
      if (!path) return std::nullopt;
      info.originalPath = *path;
      havePath = true;
    } else if (line.rfind("time=", 0) == 0) {
      char* stop = nullptr;
      info.time = std::strtoll(line.c_str() + 5, &stop, 10);
      // The time counts only when strtoll stopped at the end of the line: "time=12x" leaves
      // haveTime false.
      haveTime = stop && *stop == '\0';
    }
  }
  if (!havePath || !haveTime) return std::nullopt;

  // The header of the copy's chart: its title, counts and library.
  const std::optional<ChartHeader> read = ReadChartHeader(info.chartFile);
  if (!read) return std::nullopt;
  const ChartHeader& header = *read;
  info.title = Cp949ToUtf8(header.Title());
  for (int level = 0; level < LEVEL_COUNT; ++level) info.notes[level] = header.NoteCount(level);
  info.size = SizeOf(info.chartFile);
  // The library adds to the size only when the header names one; a named but missing library adds
  // zero.
  if (!header.SoundLibraryName().empty()) info.size += SizeOf(JoinPath(folder, header.SoundLibraryName()));
  return info;
}
