#pragma once
// The registry of chart formats: every place a chart file comes in or goes out asks it which
// format reads or writes a path, and the file dialogs take their filters from it.
//
// Choosing by path looks at the file's first bytes: a signature decides between the formats
// whatever the extension says (a .kmn chart saved under .tvn is read as the old chart); a file
// whose name says one kind of file (chart, sound library, sample) and whose bytes say another is
// refused with the reason; a file without any signature is read by its extension (whose reader
// then says what is wrong and where); a file that neither names nor shows a format is refused.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Song.h"
#include "SongFormat.h"

// What a path is, as far as the editor opens files: a chart of a format, that format's sound
// library, a sample, or nothing it opens (with the reason).
enum class FileKind { NONE, CHART, LIBRARY, SAMPLE };

struct FileChoice {
  FileKind kind = FileKind::NONE;
  const SongFormat* format = nullptr;  // CHART and LIBRARY
  SampleForm sampleForm = SampleForm::WAV;  // SAMPLE
  std::string reason;                       // NONE: why the file is not opened
  bool conflict = false;                    // NONE: its name and its bytes name different kinds

  explicit operator bool() const { return kind != FileKind::NONE; }
};

// The first bytes the registry looks at.
inline constexpr size_t SNIFF_BYTES = 16;

class FormatRegistry {
 public:
  // The formats the editor and the tools know.
  static const FormatRegistry& Standard();
  // Formats of the layers above this one (the open keysound formats, which need the difficulty
  // analysis) join the standard registry through a hook that each program calls at its start,
  // before other threads use the registry. A hook given again is not applied twice.
  using Extension = void (*)(FormatRegistry&);
  static void ExtendStandard(Extension extension);

  FormatRegistry() = default;
  void Register(std::unique_ptr<SongFormat> format);
  const std::vector<std::unique_ptr<SongFormat>>& Formats() const { return m_formats; }

  const SongFormat* ByExtension(const std::string& extension) const;
  const SongFormat* BySignature(const uint8_t* head, size_t size) const;
  // The format that writes new charts (the first that can write).
  const SongFormat* DefaultWriter() const;

  // What the file at `path` is: its first bytes are read here (a file that cannot be read is
  // judged by its name, and its reader says why it cannot be opened).
  FileChoice Identify(const std::string& path) const;
  // The same from bytes already at hand.
  FileChoice Identify(const std::string& path, const uint8_t* head, size_t size) const;
  // The format that reads the chart at `path`, or the reason none does.
  FileChoice ForReading(const std::string& path) const;
  FileChoice ForReading(const std::string& path, const uint8_t* head, size_t size) const;
  // The format that writes a chart to `path` (by its extension), or the reason none does: a
  // read-only format says it can only be read.
  FileChoice ForWriting(const std::string& path) const;

  // The open dialog's filter: every format's charts, then the libraries Open takes.
  std::string OpenFilter() const;
  // The save dialog's filter: the formats that write, then all files.
  std::string SaveFilter() const;
  // The extensions of the charts a folder batch rewrites in place (the formats that write).
  std::vector<std::string> WritableExtensions() const;

 private:
  std::vector<std::unique_ptr<SongFormat>> m_formats;
};
