#pragma once
// The chart's two pictures: the song image (a JPG) and the small image (a BMP). Their bytes are
// never decoded: whatever file the user picks is kept and written back unchanged.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Chart.h"

// What the two import buttons offer in their open-file dialogs.
struct ImageImportDialog {
  const char* defaultExtension;
  const char* initialName;
  const char* filter;  // "description|patterns|" pairs
};
inline constexpr ImageImportDialog SONG_IMAGE_DIALOG = {"jpg", "*.jpg", "Image Files ( *.jpg )|*.jpg|"};
inline constexpr ImageImportDialog SMALL_IMAGE_DIALOG = {"bmp", "*.bmp",
                                                         "Small Image Files ( *.bmp )|*.bmp|"};

enum class ChartPicture { Song, Small };

// An import: the picture file's bytes, or nothing when it cannot be opened, is too large for
// the chart's 32-bit size field, or cannot be read whole.
std::optional<std::vector<uint8_t>> ReadPictureFile(const std::string& path);
// What a failed import says (caption "Error"): "Failed loading image file" for the song image,
// "Failed loading BMP image file" for the small image.
const char* PictureFailureMessage(ChartPicture which);
// Puts the picture's bytes into the chart with the header's size field; empty bytes leave the
// chart without that picture. A small image that is set also sets header byte 99 to 1.
void SetPicture(Chart& chart, ChartPicture which, std::vector<uint8_t> bytes);

// The export command is enabled while the chart holds either picture.
bool CanExportImages(const Chart& chart);

struct ImageExportResult {
  bool titleRefused = false;         // the title cannot name a file: nothing was written
  std::string refusal;               // what to tell the user then (caption "Error")
  std::vector<std::string> written;  // paths of the files written
  std::vector<std::string> failed;   // paths that could not be written (skipped silently)
};
// Writes the held pictures as "<folder><title>.jpg" and ".bmp", each replacing the whole of an
// existing file (an empty folder: the current folder). A title that cannot be a file name
// (empty, ".", "..", or holding a path separator) writes nothing and sets `refusal`; a file
// that cannot be written is skipped.
ImageExportResult ExportImages(const Chart& chart, const std::string& folder);

// True when `name` (UTF-8) can stand as a file name inside a folder.
bool IsUsableFileName(const std::string& name);
