#pragma once
// Turns the game's .abm pictures into ordinary BMP files.
//
// An .abm file is a BMP file whose 54-byte header (the 14-byte file header and the 40-byte
// information header) has four fields stored masked, each combined by exclusive-or with a
// fixed 16-bit mask; the picture data follows unchanged. The masks below are the ones every
// reader of .abm pictures uses:
//
//   field                       offset  width    mask
//   offset of the picture data  10      32 bits  ABM_MASK_DATA_OFFSET on the low 16 bits
//   width                       18      32 bits  ABM_MASK_WIDTH on the low 16 bits
//   height                      22      32 bits  ABM_MASK_HEIGHT on the low 16 bits
//   bits per pixel              28      16 bits  ABM_MASK_BIT_COUNT
//
// The BMP written has the file type "BM", the four fields unmasked, compression 0, 3779 pixels
// per metre both ways, an information header size of 40 and one plane; its file size field is
// (bits per pixel x height x width) / 8 as signed 32-bit arithmetic (wrapping, truncating
// toward zero) plus the data offset plus 2. Every other header byte is copied.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr uint16_t ABM_MASK_DATA_OFFSET = 0x5A3C;
inline constexpr uint16_t ABM_MASK_WIDTH = 0x6B2D;
inline constexpr uint16_t ABM_MASK_HEIGHT = 0x3E91;
inline constexpr uint16_t ABM_MASK_BIT_COUNT = 0x47C5;

inline constexpr size_t ABM_HEADER_SIZE = 54;
inline constexpr int32_t BMP_PIXELS_PER_METRE = 3779;

// Title of the folder browser of the conversion command.
inline constexpr const char* ABM_FOLDER_BROWSER_TITLE = "Select the fodler that ABM files are included";

// Converts the bytes of an .abm file into those of a BMP file. False (and `bmp` empty) when the
// input is shorter than its 54-byte header.
bool AbmToBmp(const uint8_t* abm, size_t size, std::vector<uint8_t>& bmp);

// The BMP name of an .abm file: its path with the last three characters replaced by "bmp".
std::string BmpPathFor(const std::string& abmPath);

struct AbmConversion {
  bool folderRead = false;             // false: the folder could not be listed
  std::vector<std::string> converted;  // .abm paths whose BMP was written
  std::vector<std::string> tooShort;   // shorter than 54 bytes: skipped, no BMP written
  std::vector<std::string> failed;     // could not be read, or the BMP could not be written
  std::vector<std::string> failedReasons;  // why, for each of `failed`
  std::string folderError;             // why the folder could not be listed
  size_t found = 0;                    // .abm files in the folder
  bool cancelled = false;              // stopped between files; the rest were not touched
  size_t Processed() const { return converted.size() + tooShort.size() + failed.size(); }
};
// Told before each file with its index, the number of files and its path; false cancels there.
using AbmStep = std::function<bool(size_t index, size_t total, const std::string& path)>;
// Converts every .abm file of a folder (extension compared without regard to case) into a BMP
// beside it, replacing the whole of an existing BMP of that name. A BMP name that is one of the
// folder's .abm files (a link) is not written. When `step` cancels, the files before it stay
// converted and no other BMP is written.
AbmConversion ConvertAbmFolder(const std::string& folder, const AbmStep& step = {});
