#pragma once
// The chart's two pictures: the song image (a JPG) and the small image (a BMP). Their bytes are
// never decoded: whatever file the user picks is kept and written back unchanged.

#include <string>
#include <vector>

class CBeatDeskDoc;
class Prompter;

// What the two import buttons offer in their open-file dialogs.
struct ImageImportDialog {
  const char* defaultExtension;
  const char* initialName;
  const char* filter;  // "description|patterns|" pairs
};
inline constexpr ImageImportDialog SONG_IMAGE_DIALOG = {"jpg", "*.jpg", "Image Files ( *.jpg )|*.jpg|"};
inline constexpr ImageImportDialog SMALL_IMAGE_DIALOG = {"bmp", "*.bmp",
                                                         "Small Image Files ( *.bmp )|*.bmp|"};

// Loads the song image from m_szSongImagePath. The held image is dropped first, so a failure
// ("Failed loading image file", caption "Error") leaves the chart without a song image.
// A file that cannot be opened, is too large for the chart's 32-bit size field, or cannot be
// read whole counts as a failure.
bool LoadSongImage(CBeatDeskDoc& doc, Prompter& prompter);
// The same for the small image from m_szSmallImagePath ("Failed loading BMP image file"); a
// small image that loads sets header byte 99 to 1.
bool LoadSmallImage(CBeatDeskDoc& doc, Prompter& prompter);

// The import buttons after their dialog: remember the chosen path, then load it. On success
// the button shows FileNamePart(path).
bool ImportSongImage(CBeatDeskDoc& doc, Prompter& prompter, const std::string& path);
bool ImportSmallImage(CBeatDeskDoc& doc, Prompter& prompter, const std::string& path);

// The export command is enabled while the chart holds either picture.
bool CanExportImages(const CBeatDeskDoc& doc);

struct ImageExportResult {
  bool titleRefused = false;         // the title cannot name a file: nothing was written
  std::vector<std::string> written;  // paths of the files written
  std::vector<std::string> failed;   // paths that could not be written (skipped silently)
};
// Writes the held pictures as "<last folder><title>.jpg" and ".bmp", each replacing the whole
// of an existing file. The folder is m_szLastDir (empty: the current folder). A title that
// cannot be a file name (empty, ".", "..", or holding a path separator) is reported through the
// prompter and nothing is written; a file that cannot be written is skipped without a message.
ImageExportResult ExportImages(const CBeatDeskDoc& doc, Prompter& prompter);

// True when `name` (UTF-8) can stand as a file name inside a folder.
bool IsUsableFileName(const std::string& name);
