/*
 * Keeps the information page's box texts and the chart header in step. Filling goes from header to
 * boxes through RefreshFromDocument, RefreshFigures and WriteSongNumberAndBpm. Typing goes the
 * other way one field at a time: Type stores the text through Text, then StoreField converts just
 * that field into the header.
 */
#include "InfoForm.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "CBeatDeskDoc.h"
#include "TextCodec.h"

namespace {
// Formats one double into a 64-byte buffer; snprintf cuts longer output rather than overflowing.
std::string Printf(const char* pattern, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, value);
  return buf;
}
}  // namespace

// A UTF-8 text already within the limit is accepted without converting; only longer texts are
// measured in CP949.
bool FitsCp949(const std::string& utf8, size_t maxBytes) {
  return utf8.size() <= maxBytes || Utf8ToCp949(utf8).size() <= maxBytes;
}

long BoxInteger(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }
double BoxNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

void InfoForm::Reset(CBeatDeskDoc& doc) {
  noteCount = lastCell = levelNumber = "0";
  songId.clear();
  bpm.clear();
  title.clear();
  artist.clear();
  editor.clear();
  genre = -1;
  doc.m_header.SetGenre(-1);
  doc.m_header.SetFormatVersion(2.9f);
  // Formatted after the setter, so the box shows the version as the header now holds it.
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
  WriteSongNumberAndBpm(doc);
  formatVersion = FormatVersionText(h.FormatVersion());
  title = h.Title();
  artist = h.Artist();
  editor = h.Editor();
  genre = h.Genre();
  // A header genre outside the list shows as no selection; the header keeps its own value.
  if (genre < 0 || genre >= GENRE_COUNT) genre = -1;
  fileVersion = Printf("%.2f", h.FileVersion());
}

void InfoForm::WriteSongNumberAndBpm(const CBeatDeskDoc& doc) {
  // Read as signed, so an ID of 0xFFFFFFFF shows as "-1"; StoreField reads the box back the same
  // way.
  const int32_t id = static_cast<int32_t>(doc.m_header.SongId());
  songId = id != 0 ? std::to_string(id) : std::string();
  const float value = doc.m_header.Bpm();
  bpm = value != 0.0f ? Printf("%.2f", value) : std::string();
}

std::string& InfoForm::Text(InfoField field) {
  switch (field) {
    case InfoField::Title:
      return title;
    case InfoField::Artist:
      return artist;
    case InfoField::Editor:
      return editor;
    case InfoField::SongId:
      return songId;
    case InfoField::Bpm:
      return bpm;
    case InfoField::FormatVersion:
      return formatVersion;
    case InfoField::FileVersion:
      // Falls out of the switch to share the final return with any other value.
      break;
  }
  return fileVersion;
}

void InfoForm::StoreField(InfoField field, ChartHeader& h) const {
  // The boxes keep to these limits; texts set in other ways are cut at a character boundary.
  static_assert(TITLE_BYTES == ChartHeader::TITLE_WIDTH - 1 && ARTIST_BYTES == ChartHeader::ARTIST_WIDTH - 1 &&
                EDITOR_BYTES == ChartHeader::EDITOR_WIDTH - 1);
  switch (field) {
    case InfoField::Title:
      return h.SetTitle(TruncateCp949(title, TITLE_BYTES));
    case InfoField::Artist:
      return h.SetArtist(TruncateCp949(artist, ARTIST_BYTES));
    case InfoField::Editor:
      return h.SetEditor(TruncateCp949(editor, EDITOR_BYTES));
    case InfoField::SongId:
      // Typed "-1" parses to -1 and is stored as 0xFFFFFFFF, matching how the box shows it.
      return h.SetSongId(static_cast<uint32_t>(static_cast<int32_t>(BoxInteger(songId))));
    case InfoField::Bpm:
      return h.SetBpm(static_cast<float>(BoxNumber(bpm)));
    case InfoField::FormatVersion:
      return h.SetFormatVersion(StoredFormatVersion(BoxNumber(formatVersion)));
    case InfoField::FileVersion:
      return h.SetFileVersion(static_cast<float>(BoxNumber(fileVersion)));
  }
}

void InfoForm::Type(InfoField field, std::string text, ChartHeader& header) {
  Text(field) = std::move(text);
  StoreField(field, header);
}

void InfoForm::ChooseGenre(int index, ChartHeader& header) {
  // Any index outside 0..GENRE_COUNT-1 becomes -1 in both the box and the header.
  genre = index >= 0 && index < GENRE_COUNT ? index : -1;
  header.SetGenre(static_cast<int16_t>(genre));
}

void InfoForm::StoreFields(ChartHeader& header) const {
  for (InfoField f : {InfoField::Title, InfoField::Artist, InfoField::Editor, InfoField::SongId, InfoField::Bpm,
                      InfoField::FormatVersion, InfoField::FileVersion})
    StoreField(f, header);
  // The genre goes in last, as the list choice stands.
  header.SetGenre(static_cast<int16_t>(genre));
}
