/*
 * Imports and exports the chart's two pictures as raw bytes. Two ImageSlot entries, picked by
 * SlotOf, hold each picture's member pointers to its byte buffer and to the header's size getter
 * and setter, along with its failure text and file extension. This lets every function treat
 * either picture through one code path. SetPicture stores the bytes and the header size together,
 * and HeldSize trusts only the smaller of the two. ExportImages checks the title once, then writes
 * each held picture through an AtomicFile.
 */
#include "ChartImages.h"

#include <algorithm>
#include <cstdint>

#include "AtomicFile.h"
#include "FolderFiles.h"
#include "PathUtil.h"
#include "TextCodec.h"

namespace {

// One of the two pictures, as the import and export see it.
struct ImageSlot {
  // Member pointers let a single function reach either picture's buffer and header size without
  // branching on which picture it is.
  std::vector<uint8_t> Chart::*bytes;
  uint32_t (ChartHeader::*size)() const;
  void (ChartHeader::*setSize)(uint32_t);
  const char* failureMessage;
  bool marksSmallImage;
  const char* extension;
};

const ImageSlot SONG_SLOT = {&Chart::m_pSongImage, &ChartHeader::SongImageSize, &ChartHeader::SetSongImageSize,
                             "Failed loading image file", false, "jpg"};
const ImageSlot SMALL_SLOT = {&Chart::m_pSmallImage, &ChartHeader::SmallImageSize, &ChartHeader::SetSmallImageSize,
                              "Failed loading BMP image file", true, "bmp"};

const ImageSlot& SlotOf(ChartPicture which) { return which == ChartPicture::Song ? SONG_SLOT : SMALL_SLOT; }

// The bytes the chart holds for a picture: the buffer, no longer than the header's size.
size_t HeldSize(const Chart& chart, const ImageSlot& slot) {
  // Takes the smaller of the buffer length and the header size, so a size field larger than the
  // buffer never reads past it: a 500-byte buffer with a size of 800 gives 500.
  return std::min<size_t>((chart.*slot.bytes).size(), (chart.m_header.*slot.size)());
}

bool WriteWhole(const std::string& path, const uint8_t* data, size_t n) {
  AtomicFile out;
  if (!out.Open(path)) return false;
  // A short write returns before Commit is ever called.
  if (out.File().Write(data, n) != n) return false;
  return out.Commit();
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadPictureFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes, UINT32_MAX)) return std::nullopt;
  return bytes;
}

const char* PictureFailureMessage(ChartPicture which) { return SlotOf(which).failureMessage; }

void SetPicture(Chart& chart, ChartPicture which, std::vector<uint8_t> bytes) {
  const ImageSlot& slot = SlotOf(which);
  // Only the small picture sets the flag, and only when bytes were given; clearing a picture
  // leaves the flag as it was.
  if (!bytes.empty() && slot.marksSmallImage) chart.m_header.SetSmallImageFlag(1);
  (chart.m_header.*slot.setSize)(static_cast<uint32_t>(bytes.size()));
  chart.*slot.bytes = std::move(bytes);
}

bool CanExportImages(const Chart& chart) { return HeldSize(chart, SONG_SLOT) || HeldSize(chart, SMALL_SLOT); }

bool IsUsableFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The three-character string includes the zero byte, so a title holding a NUL is refused as well
  // as one holding a slash or backslash.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

ImageExportResult ExportImages(const Chart& chart, const std::string& folder) {
  ImageExportResult result;
  if (!CanExportImages(chart)) return result;
  // The header title is converted from CP949 to UTF-8 before it is checked and used in file names.
  const std::string title = Cp949ToUtf8(chart.m_header.Title());
  if (!IsUsableFileName(title)) {
    result.titleRefused = true;
    result.refusal = "The title \"" + title + "\" cannot be used as a file name; no image was saved.";
    return result;
  }
  for (const ImageSlot* slot : {&SONG_SLOT, &SMALL_SLOT}) {
    const size_t n = HeldSize(chart, *slot);
    // A picture the chart does not hold writes no file and appears in neither `written` nor
    // `failed`.
    if (n == 0) continue;
    const std::string path = JoinPath(folder, title + "." + slot->extension);
    if (WriteWhole(path, (chart.*slot->bytes).data(), n))
      result.written.push_back(path);
    else
      result.failed.push_back(path);
  }
  return result;
}
