/*
 * Opens a sound library or path list file, checks the signature in its 20-byte header against the
 * requested kind, then walks the WAV or compressed section record by record, passing each record's
 * header bytes and payload to a visitor. Open must succeed before a walk. Both reset Error() on
 * entry and set it through Fail, which returns false so each check can return it directly. A walk
 * tracks its read position itself and checks each record header and payload against the file
 * length before resizing or reading. The file also chooses the WAV data order from a chart version
 * and tells a library's form from its signature.
 */
#include "LibraryFileReader.h"

#include <algorithm>

#include "ByteReader.h"
#include "LittleEndian.h"

// The tests run from the highest threshold down. For example, v = 27 fails the >= 28 test and
// takes 16 blocks with inversion, while v = 25 fails both tests and gets inversion only.
WavDataOrder WavDataOrderFor(uint16_t v, bool scrambleAllowed) {
  if (!scrambleAllowed || v < 25) return WavDataOrder::PLAIN;
  if (v >= 28) return WavDataOrder::BLOCKS17_INVERTED;
  if (v >= 26) return WavDataOrder::BLOCKS16_INVERTED;
  return WavDataOrder::INVERTED;
}

void WavSectionDescrambler::Apply(std::vector<uint8_t>& data) {
  if (m_order == WavDataOrder::PLAIN) return;
  // The block order is undone before the inversion, the reverse of how the writer stores it.
  // RestoreBlockOrder writes into m_scratch, and the swap makes the old buffer the next call's
  // scratch without a copy.
  if (m_order != WavDataOrder::INVERTED) {
    m_scratch.resize(data.size());
    RestoreBlockOrder(data.data(), data.size(), m_order == WavDataOrder::BLOCKS16_INVERTED ? 16 : 17,
                      m_scratch.data());
    data.swap(m_scratch);
  }
  // m_inversion is not restarted here, and its state carries from one record to the next. Apply
  // must therefore be called for every stored record of the section, in slot order.
  m_inversion.Descramble(data.data(), data.size());
}

SoundLibraryForm SoundLibraryFormOf(const std::string& signature) {
  // Only a signature that passes IsSoundLibrarySignature gets a form; among those, exactly "TMC"
  // is scrambled and any other is plain.
  if (!IsSoundLibrarySignature(signature)) return SoundLibraryForm::UNKNOWN;
  return signature == "TMC" ? SoundLibraryForm::SCRAMBLED : SoundLibraryForm::PLAIN;
}

float SoundLibraryFormVersion(SoundLibraryForm form) {
  return form == SoundLibraryForm::SCRAMBLED ? 2.9f : form == SoundLibraryForm::PLAIN ? 2.0f : 0.0f;
}

SoundLibraryForm SoundLibraryFileForm(const std::string& path) {
  RawFile file;
  uint8_t signature[4] = {};
  // A file that cannot be opened, or that yields fewer than four bytes, is NONE rather than
  // UNKNOWN.
  if (!file.OpenRead(path)) return SoundLibraryForm::NONE;
  const bool read = file.Read(signature, sizeof signature) == sizeof signature;
  file.Close();
  return read ? SoundLibraryFormOf(FixedText(signature, sizeof signature)) : SoundLibraryForm::NONE;
}

namespace {
// A signature as it can be shown in a message: printable ASCII as it is, other bytes as \xNN.
std::string Printable(const std::string& bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // The quote and the backslash are escaped too, so they cannot be mistaken for the closing
    // quote or an escape. For example, the bytes T, V, 0x00 show as "TV\x00".
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
      out += c;
    } else {
      static const char HEX[] = "0123456789ABCDEF";
      out += {'\\', 'x', HEX[b >> 4], HEX[b & 15]};
    }
  }
  return out + "\"";
}
}  // namespace

// One of the two sections: where the header says it starts and how many records it has, and
// the shape of its records.
struct LibraryFileReader::Section {
  const char* name;    // "WAV", "compressed"
  // Used as the error offset when the section's offset lies past the end of the file.
  size_t offsetField;  // the header field that holds the section's offset
  uint64_t offset;
  int count;
  size_t headerSize;  // of one record
  size_t sizeField;   // where a record keeps its payload size
};

bool LibraryFileReader::Fail(FormatError error) {
  m_error = std::move(error);
  return false;
}

bool LibraryFileReader::Open(const std::string& path, LibraryFileKind kind) {
  // Any earlier file is closed first, so one reader can be reopened. On every failure below, the
  // file is left closed.
  m_file.Close();
  m_path = path;
  m_error = FormatError{};
  if (!m_file.OpenRead(path)) return Fail(FormatError{m_file.Error()});
  m_length = m_file.Size();
  // The length test comes first, so a short file fails with the header message rather than as a
  // short read.
  if (m_length < LIBRARY_HEADER_SIZE ||
      m_file.Read(m_headerBytes, LIBRARY_HEADER_SIZE) != LIBRARY_HEADER_SIZE) {
    m_file.Close();
    return Fail(FormatError::At(0, "the file is shorter than the 20-byte library header"));
  }
  m_header = SoundLibraryHeader::FromBytes(m_headerBytes);
  const bool known = kind == LibraryFileKind::PATH_LIST ? m_header.signature == PATH_LIST_SIGNATURE
                                                        : IsSoundLibrarySignature(m_header.signature);
  if (!known) {
    m_file.Close();
    const char* expected = kind == LibraryFileKind::PATH_LIST ? "\"TSP\"" : "\"TVM\" or \"TMC\"";
    return Fail(FormatError::At(
        0, "unknown signature " + Printable(m_header.signature) + " (expected " + expected + ")"));
  }
  return true;
}

bool LibraryFileReader::WalkWavSection(const Visit& visit) {
  // 8 and 12 are the header positions of the WAV and compressed offset fields, reported when that
  // offset is out of range.
  return Walk(
      {"WAV", 8, m_header.wavOffset, m_header.wavCount, WAV_RECORD_HEADER_SIZE, WAV_RECORD_SIZE_FIELD},
      visit);
}

bool LibraryFileReader::WalkCompressedSection(const Visit& visit) {
  return Walk({"compressed", 12, m_header.compressedOffset, m_header.compressedCount,
               COMPRESSED_RECORD_HEADER_SIZE, COMPRESSED_RECORD_SIZE_FIELD},
              visit);
}

bool LibraryFileReader::Walk(const Section& s, const Visit& visit) {
  m_error = FormatError{};
  if (!m_file.IsOpen()) return Fail(FormatError{"the file is not open"});
  // Counts above LIBRARY_MAX_RECORDS are cut down rather than refused. A count of zero succeeds
  // without checking the offset at all.
  const int count = std::min(s.count, LIBRARY_MAX_RECORDS);
  if (count == 0) return true;
  // An offset equal to the length passes here; the first record then fails the header-size test
  // below.
  if (s.offset > m_length)
    return Fail(FormatError::At(static_cast<int64_t>(s.offsetField),
                                std::string("the ") + s.name + " section starts past the end of the file"));
  m_file.Seek(static_cast<int64_t>(s.offset), RawFile::FROM_START);
  uint64_t pos = s.offset;
  // One buffer sized for a WAV record header serves both sections, so s.headerSize must not exceed
  // WAV_RECORD_HEADER_SIZE.
  uint8_t header[WAV_RECORD_HEADER_SIZE];
  // Reused across records and passed to the visitor by reference; the next resize sets its size
  // again whatever the visitor left in it.
  std::vector<uint8_t> payload;
  for (int i = 0; i < count; ++i) {
    // Set before the checks, so both the error and RecordOffset() inside the visitor point at this
    // record's header.
    m_recordOffset = pos;
    auto fail = [&](const std::string& what) {
      return Fail(FormatError::At(static_cast<int64_t>(m_recordOffset),
                                  std::string(s.name) + " record " + std::to_string(i) + " " + what));
    };
    // The test subtracts from the length rather than adding to pos, so it cannot overflow. pos
    // never exceeds m_length here, because each advance was checked first.
    if (m_length - pos < s.headerSize) return fail("is cut short by the end of the file");
    if (m_file.Read(header, s.headerSize) != s.headerSize)
      return fail("could not be read: " + m_file.Error());
    pos += s.headerSize;
    // The size is checked against the bytes that remain before the vector is resized. For example,
    // a size of 200 with 100 bytes left fails as "holds 200 bytes, but only 100 follow its
    // header".
    const uint32_t size = LoadLE32(header + s.sizeField);
    if (m_length - pos < size)
      return fail("holds " + std::to_string(size) + " bytes, but only " + std::to_string(m_length - pos) +
                  " follow its header");
    payload.resize(size);
    // A zero-size payload skips the read and reaches the visitor as an empty vector.
    if (size && m_file.Read(payload.data(), size) != size)
      return fail("could not be read: " + m_file.Error());
    pos += size;
    // A visitor that returns false ends the walk with an error at this record.
    if (!visit(i, header, payload)) return fail("was not taken");
  }
  return true;
}
