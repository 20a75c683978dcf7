#include "TvnSave.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ChartFormats.h"
#include "PathUtil.h"

std::string CompanionBase(const std::string& path) {
  const std::string name = FileNamePart(path);
  const auto underscore = name.find('_');
  if (underscore != std::string::npos) return name.substr(0, underscore);
  return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

uint32_t FileNameSuffixNumber(const std::string& path) {
  const std::string name = FileNamePart(path);
  const auto underscore = name.find('_');
  if (underscore == std::string::npos) return 0;
  std::string rest = name.substr(underscore + 1);
  rest = rest.size() >= 4 ? rest.substr(0, rest.size() - 4) : std::string();
  uint32_t n = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') break;
    n = n * 10 + static_cast<uint32_t>(c - '0');
  }
  return n;
}

std::string CompanionNameRefusal(const std::string& path) {
  const std::string base = CompanionBase(path);
  if (base.empty())
    return "The file name needs a name before its first underscore or its extension: the sound library is "
           "named after it.";
  // The header's library field holds 31 bytes; a longer name could not be found again.
  if (base.size() + 4 > ChartHeader::SOUND_LIBRARY_NAME_WIDTH - 1)
    return "The file name is too long for its sound library: use at most 27 characters before the first "
           "underscore or the extension.";
  return std::string();
}

std::string LibraryPathFor(const std::string& chartPath) {
  return DirectoryPart(chartPath) + CompanionBase(chartPath) + ".tvm";
}

std::string PathListPathFor(const std::string& chartPath) {
  return DirectoryPart(chartPath) + CompanionBase(chartPath) + ".tsp";
}

float StoredFormatVersion(double typed) {
  double m = std::ceil(typed * 1000.0);
  if (!std::isfinite(m) || m > 2147483647.0 || m < -2147483648.0) m = 0.0;
  const int32_t thousandths = static_cast<int32_t>(m);
  const int32_t d = (thousandths % 1000) % 100;
  return static_cast<float>(d) * 0.001f + 2.9f;
}

bool IsStoredFormatVersion(float version) {
  for (int d = 0; d < 100; ++d)
    if (static_cast<float>(d) * 0.001f + 2.9f == version) return true;
  return false;
}

std::string FormatVersionText(float version) {
  // Single precision keeps 2.9 slightly above 2.9, so it shows as 2.900; exact values such as
  // 2.0, 1.5 and 2.25 show with as few decimals as they need.
  const double thousandths = std::ceil(static_cast<double>(version) * 1000.0);
  const char* form = std::fmod(thousandths, 10.0) != 0.0    ? "%.3f"
                     : std::fmod(thousandths, 100.0) != 0.0 ? "%.2f"
                                                            : "%.1f";
  char text[64];
  std::snprintf(text, sizeof text, form, static_cast<double>(version));
  return text;
}

void PrepareHeaderForSave(Chart& chart, const std::string& path, const std::string& libraryName) {
  ChartHeader& h = chart.m_header;
  h.SetSignature("tvn");
  if (!libraryName.empty()) h.SetSoundLibraryName(libraryName);
  // A version typed on the page is stored in the file's form at once and kept; one read from an
  // older or foreign file is brought to that form as the page shows it. Every other header value
  // is written as the chart holds it.
  if (!IsStoredFormatVersion(h.FormatVersion()))
    h.SetFormatVersion(StoredFormatVersion(std::strtod(FormatVersionText(h.FormatVersion()).c_str(), nullptr)));
  h.SetWriterMark(SCRAMBLED_LIBRARY_MARK);
  h.SetSongId(h.SongId() | (FileNameSuffixNumber(path) << 16));
  TvnFormat::StoreLayout(chart);
}
