// The .abm conversion on arbitrary bytes, as the conversion command runs it: the input is an
// .abm file in a folder of its own, the folder is converted, and the BMP beside it must be
// exactly what AbmToBmp makes of the bytes (a short file is listed and gets no BMP). This goes
// through the folder listing, the whole-file read, the check that no BMP replaces an input and
// the atomic write, not only through the unmasking.
//
// The folder lives in /dev/shm when there is one, so each input costs no disk work.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AbmConverter.h"
#include "FolderFiles.h"
#include "RawFile.h"

namespace {
const std::string& TheFolder();

std::string Folder() {
  namespace fs = std::filesystem;
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path dir = base / ("beatdesk-fuzz-abm-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(TheFolder(), ec);
  });
  return dir.string();
}

const std::string& TheFolder() {
  // Never destroyed: the exit handler that removes the folder runs after the statics are gone.
  static const std::string* const folder = new std::string(Folder());
  return *folder;
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
  RawFile f;
  if (!f.OpenWrite(path, RawFile::CREATE_TRUNCATE) || (size && f.Write(data, size) != size)) std::abort();
  f.Close();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> expected;
  const bool converts = AbmToBmp(data, size, expected);
  if (converts != (size >= ABM_HEADER_SIZE)) std::abort();
  if (converts && (expected.size() != size || expected[0] != 'B' || expected[1] != 'M')) std::abort();

  const std::string& folder = TheFolder();
  const std::string abm = folder + "/p.abm", bmp = folder + "/p.bmp";
  ::unlink(bmp.c_str());
  Write(abm, data, size);
  const AbmConversion r = ConvertAbmFolder(folder);
  if (!r.folderRead || r.found != 1 || !r.failed.empty()) std::abort();
  if (converts != (r.converted.size() == 1) || converts == (r.tooShort.size() == 1)) std::abort();
  std::vector<uint8_t> written;
  const bool exists = ReadFileBytes(bmp, written);
  if (exists != converts || (converts && written != expected)) std::abort();
  return 0;
}
