/*
 * Converts .abm pictures to BMP by copying the whole file and rewriting header fields in place.
 * ConvertAbmFolder lists a folder, reads each file, converts it and writes it with AtomicFile.
 * Each file is sorted into converted, tooShort or failed, and a step callback can stop the run
 * between files.
 */
#include "AbmConverter.h"

#include "AtomicFile.h"
#include "FolderFiles.h"
#include "InputFiles.h"
#include "LittleEndian.h"

namespace {

// Byte offsets within the standard 54-byte BMP file and information headers.
enum BmpOffset : size_t {
  BMP_FILE_TYPE = 0,
  BMP_FILE_SIZE = 2,
  BMP_DATA_OFFSET = 10,
  BMP_INFO_SIZE = 14,
  BMP_WIDTH = 18,
  BMP_HEIGHT = 22,
  BMP_PLANES = 26,
  BMP_BIT_COUNT = 28,
  BMP_COMPRESSION = 30,
  BMP_X_PIXELS_PER_METRE = 38,
  BMP_Y_PIXELS_PER_METRE = 42,
};
constexpr uint32_t BMP_INFO_HEADER_SIZE = 40;

// The field with its low 16 bits unmasked, written back in place.
uint32_t Unmask32(uint8_t* header, size_t off, uint16_t mask) {
  // The 16-bit mask is zero-extended, so the upper 16 bits stay as stored. Applying it twice
  // restores the field.
  const uint32_t v = LoadLE32(header + off) ^ mask;
  StoreLE32(header + off, v);
  return v;
}

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  AtomicFile out;
  // Evaluation stops at the first failing step, so Commit runs only after every byte was written.
  if (out.Open(path) && out.File().Write(bytes.data(), bytes.size()) == bytes.size() && out.Commit()) return true;
  error = out.Error().empty() ? "not written" : out.Error();
  return false;
}

}  // namespace

bool AbmToBmp(const uint8_t* abm, size_t size, std::vector<uint8_t>& bmp) {
  bmp.clear();
  // Cleared before the size check, so a false result leaves `bmp` empty.
  if (size < ABM_HEADER_SIZE) return false;
  bmp.assign(abm, abm + size);
  uint8_t* const h = bmp.data();  // the 54 header bytes are there
  h[BMP_FILE_TYPE] = 'B';
  h[BMP_FILE_TYPE + 1] = 'M';
  const uint32_t dataOffset = Unmask32(h, BMP_DATA_OFFSET, ABM_MASK_DATA_OFFSET);
  const uint32_t width = Unmask32(h, BMP_WIDTH, ABM_MASK_WIDTH);
  const uint32_t height = Unmask32(h, BMP_HEIGHT, ABM_MASK_HEIGHT);
  const uint16_t bitCount = static_cast<uint16_t>(LoadLE16(h + BMP_BIT_COUNT) ^ ABM_MASK_BIT_COUNT);
  StoreLE16(h + BMP_BIT_COUNT, bitCount);
  StoreLE32(h + BMP_COMPRESSION, 0);
  StoreLE32(h + BMP_X_PIXELS_PER_METRE, BMP_PIXELS_PER_METRE);
  StoreLE32(h + BMP_Y_PIXELS_PER_METRE, BMP_PIXELS_PER_METRE);
  StoreLE32(h + BMP_INFO_SIZE, BMP_INFO_HEADER_SIZE);
  StoreLE16(h + BMP_PLANES, 1);
  // The product wraps as a signed 32-bit number would (width and height are signed fields; a
  // negative height is a top-down picture) and is divided with truncation toward zero.
  const int32_t bits = static_cast<int32_t>(static_cast<uint32_t>(bitCount) * height * width);
  const uint32_t fileSize = static_cast<uint32_t>(bits / 8) + dataOffset + 2u;
  StoreLE32(h + BMP_FILE_SIZE, fileSize);
  return true;
}

std::string BmpPathFor(const std::string& abmPath) {
  // "a.ABM" gives "a.bmp". A path shorter than three characters gives just "bmp".
  const size_t keep = abmPath.size() >= 3 ? abmPath.size() - 3 : 0;
  return abmPath.substr(0, keep) + "bmp";
}

AbmConversion ConvertAbmFolder(const std::string& folder, const AbmStep& step) {
  AbmConversion result;
  std::vector<std::string> paths;
  result.folderRead = FilesWithExtension(folder, "abm", paths);
  if (!result.folderRead) result.folderError = FolderListError(folder);
  result.found = paths.size();
  InputFiles pictures;
  // Registering every input lets Refusal turn away an output name that is one of them.
  for (const std::string& path : paths) pictures.Add(path, "an .abm picture of the folder");
  std::vector<uint8_t> abm, bmp;
  auto fail = [&](const std::string& path, std::string reason) {
    result.failed.push_back(path);
    result.failedReasons.push_back(std::move(reason));
  };
  for (const std::string& path : paths) {
    // Asked before each file, with the count done so far as its index. Cancelling leaves that file
    // untouched.
    if (step && !step(result.Processed(), paths.size(), path)) {
      result.cancelled = true;
      break;
    }
    std::string error;
    const std::string out = BmpPathFor(path);
    if (const std::string refusal = pictures.Refusal(out); !refusal.empty()) {
      fail(path, refusal);
    } else if (!ReadFileBytes(path, abm, error)) {
      fail(path, error);
    } else if (!AbmToBmp(abm.data(), abm.size(), bmp)) {
      // Too short is not a failure, so no reason is recorded.
      result.tooShort.push_back(path);
    } else if (WriteWhole(out, bmp, error)) {
      result.converted.push_back(path);
    } else {
      fail(path, out + ": " + error);
    }
  }
  return result;
}
