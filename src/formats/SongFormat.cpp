#include "SongFormat.h"

#include "PathUtil.h"

bool SongFormat::Write(const Song& /*song*/, std::vector<uint8_t>& /*out*/, FormatError& error) const {
  error = FormatError{"the " + std::string(Name()) + " format can only be read"};
  return false;
}

bool SongFormat::HasExtension(const std::string& extension) const {
  const std::string ext = LowerAscii(extension);
  for (const std::string& own : Extensions())
    if (own == ext) return true;
  return false;
}

bool SongFormat::ReadFile(const std::string& path, Song& out, FormatError& error, SongReadReport* report) const {
  FileImage bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  return Read(bytes.data.get(), bytes.size, path, out, error, report);
}
