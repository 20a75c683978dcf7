#include "InfoForm.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "CBeatDeskDoc.h"
#include "TextCodec.h"

namespace {
std::string Printf(const char* pattern, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, value);
  return buf;
}
}  // namespace

bool FitsCp949(const std::string& utf8, size_t maxBytes) {
  return utf8.size() <= maxBytes || Utf8ToCp949(utf8).size() <= maxBytes;
}

long BoxInteger(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }
double BoxNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

std::string FormatVersionText(float version) {
  // Single precision keeps 2.9 slightly above 2.9, so it shows as 2.900; exact values such as
  // 2.0, 1.5 and 2.25 show with as few decimals as they need.
  const double thousandths = std::ceil(static_cast<double>(version) * 1000.0);
  if (std::fmod(thousandths, 10.0) != 0.0) return Printf("%.3f", version);
  if (std::fmod(thousandths, 100.0) != 0.0) return Printf("%.2f", version);
  return Printf("%.1f", version);
}

void InfoForm::Reset(CBeatDeskDoc& doc) {
  noteCount = lastCell = levelNumber = "0";
  songId.clear();
  bpm.clear();
  title.clear();
  artist.clear();
  editor.clear();
  genre = -1;
  doc.m_header.SetFormatVersion(2.9f);
  formatVersion = Printf("%.1f", doc.m_header.FormatVersion());
  fileVersion = Printf("%.2f", doc.m_header.FileVersion());
}

void InfoForm::RefreshFigures(const CBeatDeskDoc& doc) {
  noteCount = std::to_string(doc.NoteCount());
  lastCell = std::to_string(doc.LastCell());
  levelNumber = std::to_string(doc.LevelNumber());
}

void InfoForm::RefreshFromDocument(const CBeatDeskDoc& doc) {
  const ChartHeader& h = doc.m_header;
  RefreshFigures(doc);
  songId = std::to_string(static_cast<int32_t>(h.SongId()));
  formatVersion = FormatVersionText(h.FormatVersion());
  bpm = Printf("%.2f", h.Bpm());
  title = h.Title();
  artist = h.Artist();
  editor = h.Editor();
  genre = h.Genre();
  if (genre < 0 || genre >= GENRE_COUNT) genre = -1;
  fileVersion = Printf("%.2f", h.FileVersion());
}

void InfoForm::StoreFields(ChartHeader& h) const {
  // The boxes keep to these limits; texts set in other ways are cut at a character boundary.
  static_assert(TITLE_BYTES == ChartHeader::TITLE_WIDTH - 1 && ARTIST_BYTES == ChartHeader::ARTIST_WIDTH - 1 &&
                EDITOR_BYTES == ChartHeader::EDITOR_WIDTH - 1);
  h.SetTitle(TruncateCp949(title, TITLE_BYTES));
  h.SetArtist(TruncateCp949(artist, ARTIST_BYTES));
  h.SetEditor(TruncateCp949(editor, EDITOR_BYTES));
  if (genre >= 0) h.SetGenre(static_cast<int16_t>(genre));
  h.SetSongId(static_cast<uint32_t>(static_cast<int32_t>(BoxInteger(songId))));
  h.SetBpm(static_cast<float>(BoxNumber(bpm)));
}

void InfoForm::WriteSongNumberAndBpm(CBeatDeskDoc& doc) {
  const int32_t id = static_cast<int32_t>(BoxInteger(songId));
  doc.m_header.SetSongId(static_cast<uint32_t>(id));
  songId = id != 0 ? std::to_string(id) : std::string();
  const float value = static_cast<float>(BoxNumber(bpm));
  doc.m_header.SetBpm(value);
  bpm = value != 0.0f ? Printf("%.2f", value) : std::string();
}
