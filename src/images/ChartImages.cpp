#include "ChartImages.h"

#include <algorithm>
#include <cstdint>

#include "AtomicFile.h"
#include "CBeatDeskDoc.h"
#include "FolderFiles.h"
#include "PathUtil.h"
#include "Prompter.h"
#include "TextCodec.h"

namespace {

// One of the two pictures, as the import and export see it.
struct ImageSlot {
  std::string CBeatDeskDoc::*path;
  std::vector<uint8_t> Chart::*bytes;
  uint32_t (ChartHeader::*size)() const;
  void (ChartHeader::*setSize)(uint32_t);
  const char* failureMessage;
  bool marksSmallImage;
  const char* extension;
};

const ImageSlot SONG_SLOT = {&CBeatDeskDoc::m_szSongImagePath,
                             &Chart::m_pSongImage,
                             &ChartHeader::SongImageSize,
                             &ChartHeader::SetSongImageSize,
                             "Failed loading image file",
                             false,
                             "jpg"};
const ImageSlot SMALL_SLOT = {&CBeatDeskDoc::m_szSmallImagePath,
                              &Chart::m_pSmallImage,
                              &ChartHeader::SmallImageSize,
                              &ChartHeader::SetSmallImageSize,
                              "Failed loading BMP image file",
                              true,
                              "bmp"};

bool LoadImage(CBeatDeskDoc& doc, Prompter& prompter, const ImageSlot& slot) {
  std::vector<uint8_t>& held = doc.MutableChart().*slot.bytes;
  std::vector<uint8_t>().swap(held);
  (doc.m_header.*slot.setSize)(0);
  std::vector<uint8_t> bytes;
  const std::string& path = doc.*slot.path;
  const bool opened = ReadFileBytes(path, bytes, UINT32_MAX);
  if (!opened) {
    prompter.ShowMessage(slot.failureMessage, "Error", MessageIcon::Error);
    return false;
  }
  if (slot.marksSmallImage) doc.m_header.SetSmallImageFlag(1);
  (doc.m_header.*slot.setSize)(static_cast<uint32_t>(bytes.size()));
  held = std::move(bytes);
  return true;
}

// The bytes the chart holds for a picture: the buffer, no longer than the header's size.
size_t HeldSize(const CBeatDeskDoc& doc, const ImageSlot& slot) {
  return std::min<size_t>((doc.GetChart().*slot.bytes).size(), (doc.m_header.*slot.size)());
}

bool WriteWhole(const std::string& path, const uint8_t* data, size_t n) {
  AtomicFile out;
  if (!out.Open(path)) return false;
  if (out.File().Write(data, n) != n) return false;
  return out.Commit();
}

}  // namespace

bool LoadSongImage(CBeatDeskDoc& doc, Prompter& prompter) { return LoadImage(doc, prompter, SONG_SLOT); }
bool LoadSmallImage(CBeatDeskDoc& doc, Prompter& prompter) { return LoadImage(doc, prompter, SMALL_SLOT); }

bool ImportSongImage(CBeatDeskDoc& doc, Prompter& prompter, const std::string& path) {
  doc.m_szSongImagePath = path;
  return LoadSongImage(doc, prompter);
}

bool ImportSmallImage(CBeatDeskDoc& doc, Prompter& prompter, const std::string& path) {
  doc.m_szSmallImagePath = path;
  return LoadSmallImage(doc, prompter);
}

bool CanExportImages(const CBeatDeskDoc& doc) {
  return HeldSize(doc, SONG_SLOT) || HeldSize(doc, SMALL_SLOT);
}

bool IsUsableFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

ImageExportResult ExportImages(const CBeatDeskDoc& doc, Prompter& prompter) {
  ImageExportResult result;
  if (!CanExportImages(doc)) return result;
  const std::string title = Cp949ToUtf8(doc.m_header.Title());
  if (!IsUsableFileName(title)) {
    result.titleRefused = true;
    prompter.ShowMessage("The title \"" + title + "\" cannot be used as a file name; no image was saved.",
                         "Error", MessageIcon::Error);
    return result;
  }
  for (const ImageSlot* slot : {&SONG_SLOT, &SMALL_SLOT}) {
    const size_t n = HeldSize(doc, *slot);
    if (n == 0) continue;
    const std::string path = JoinPath(doc.m_szLastDir, title + "." + slot->extension);
    if (WriteWhole(path, (doc.GetChart().*slot->bytes).data(), n))
      result.written.push_back(path);
    else
      result.failed.push_back(path);
  }
  return result;
}
