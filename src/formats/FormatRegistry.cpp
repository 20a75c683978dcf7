/*
 * Keeps an ordered list of song formats and says which format or kind of file a path is by asking
 * each format in turn. The standard registry is built once, on first use, from TvnSongFormat then
 * KmnSongFormat, and extension hooks append to it later. Lookups return the first match, so
 * registration order settles ties and picks the default writer. Identify weighs what the file name
 * claims against what the first bytes claim, ForReading narrows that to charts, and the filter
 * methods join each format's dialog entries.
 */
#include "FormatRegistry.h"

#include <algorithm>
#include <mutex>

#include "PathUtil.h"
#include "RawFile.h"
#include "SongFormats.h"

namespace {
FormatRegistry& StandardRegistry() {
  // A function-local static built by a lambda is initialised once, on the first call, even when
  // first calls come from several threads at once.
  static FormatRegistry registry = [] {
    FormatRegistry r;
    // One line per format; the first that writes is the one new charts are saved in.
    r.Register(std::make_unique<TvnSongFormat>());
    r.Register(std::make_unique<KmnSongFormat>());
    return r;
  }();
  return registry;
}
}  // namespace

const FormatRegistry& FormatRegistry::Standard() { return StandardRegistry(); }

void FormatRegistry::ExtendStandard(Extension extension) {
  // The mutex and the list of applied hooks are shared by every call, so a hook pointer seen
  // before returns here and its formats are registered once.
  static std::mutex lock;
  static std::vector<Extension> applied;
  const std::lock_guard<std::mutex> guard(lock);
  if (std::find(applied.begin(), applied.end(), extension) != applied.end()) return;
  applied.push_back(extension);
  // Runs the hook under the lock on the mutable registry that Standard hands out as const.
  extension(StandardRegistry());
}

void FormatRegistry::Register(std::unique_ptr<SongFormat> format) { m_formats.push_back(std::move(format)); }

const SongFormat* FormatRegistry::ByExtension(const std::string& extension) const {
  // The first match wins, so a format registered earlier shadows a later one that claims the same
  // extension.
  for (const auto& f : m_formats)
    if (f->HasExtension(extension)) return f.get();
  return nullptr;
}

const SongFormat* FormatRegistry::BySignature(const uint8_t* head, size_t size) const {
  for (const auto& f : m_formats)
    if (f->Sniff(head, size)) return f.get();
  return nullptr;
}

const SongFormat* FormatRegistry::DefaultWriter() const {
  for (const auto& f : m_formats)
    if (f->CanWrite()) return f.get();
  return nullptr;
}

namespace {
// What a name or the bytes say a file is.
struct Claim {
  FileKind kind = FileKind::NONE;
  const SongFormat* format = nullptr;
  SampleForm form = SampleForm::WAV;
};

std::string Describe(const Claim& c) {
  switch (c.kind) {
    case FileKind::CHART:
      // Reached only for claims made with a format; the first extension is the one the format
      // writes.
      return std::string("a chart (.") + c.format->Extensions().front() + ")";
    case FileKind::LIBRARY:
      return std::string("a sound library (.") + c.format->LibraryExtension() + ")";
    case FileKind::SAMPLE:
      // Picks the article: "a WAV sample", but "an OGG sample" and "an MP3 sample".
      return std::string(c.form == SampleForm::WAV ? "a " : "an ") + SampleFormName(c.form) + " sample";
    case FileKind::NONE:
      break;
  }
  return std::string();
}

FileChoice ChoiceOf(const Claim& c) { return FileChoice{c.kind, c.format, c.form, std::string()}; }

// The file's first bytes; none when it cannot be read (its reader then says why).
size_t ReadHead(const std::string& path, uint8_t (&head)[SNIFF_BYTES]) {
  RawFile file;
  // A head of 0 bytes matches no signature, so an unreadable file is judged by its name alone.
  if (!file.OpenRead(path)) return 0;
  const size_t size = file.Read(head, SNIFF_BYTES);
  file.Close();
  return size;
}

FileChoice Refusal(std::string reason) {
  FileChoice choice;
  choice.reason = std::move(reason);
  return choice;
}
}  // namespace

FileChoice FormatRegistry::Identify(const std::string& path) const {
  uint8_t head[SNIFF_BYTES] = {};
  return Identify(path, head, ReadHead(path, head));
}

FileChoice FormatRegistry::Identify(const std::string& path, const uint8_t* head, size_t size) const {
  const std::string name = FileNamePart(path);
  const std::string ext = LowerAscii(ExtensionPart(name));

  Claim byName;
  // The name is tried as a chart, then a sample, then a library; for libraries the last matching
  // format in the loop wins, and an empty extension never matches.
  if (const SongFormat* f = ByExtension(ext)) {
    byName = Claim{FileKind::CHART, f};
  } else if (const auto form = SampleFormForExtension(ext)) {
    byName = Claim{FileKind::SAMPLE, nullptr, *form};
  } else {
    for (const auto& f : m_formats)
      if (!ext.empty() && ext == f->LibraryExtension()) byName = Claim{FileKind::LIBRARY, f.get()};
  }

  // Charts first: a chart's song number may happen to look like the start of another kind.
  Claim byBytes;
  if (const SongFormat* f = BySignature(head, size)) {
    byBytes = Claim{FileKind::CHART, f};
  } else {
    // Only the first format whose library signature matches is kept.
    for (const auto& f : m_formats)
      if (byBytes.kind == FileKind::NONE && f->SniffLibrary(head, size)) byBytes = Claim{FileKind::LIBRARY, f.get()};
    if (byBytes.kind == FileKind::NONE)
      if (const auto form = SniffSampleForm(head, size)) byBytes = Claim{FileKind::SAMPLE, nullptr, *form};
  }

  if (byBytes.kind != FileKind::NONE) {
    // Kinds that differ are refused; e.g. song.wav whose bytes carry a chart signature is named as
    // a WAV sample but holds a chart.
    if (byName.kind != FileKind::NONE && byName.kind != byBytes.kind)
    {
      FileChoice refused = Refusal(name + " is named as " + Describe(byName) + " but holds " + Describe(byBytes) + ".");
      refused.conflict = true;
      return refused;
    }
    return ChoiceOf(byBytes);  // within one kind the signature decides
  }
  // Without any signature the name decides, and the chosen format's reader later reports what is
  // wrong.
  if (byName.kind != FileKind::NONE) return ChoiceOf(byName);
  return Refusal("No chart format reads " + name + ", and it is not a sound library or a WAV, OGG or MP3 sample.");
}

FileChoice FormatRegistry::ForReading(const std::string& path) const {
  uint8_t head[SNIFF_BYTES] = {};
  return ForReading(path, head, ReadHead(path, head));
}

FileChoice FormatRegistry::ForReading(const std::string& path, const uint8_t* head, size_t size) const {
  const FileChoice choice = Identify(path, head, size);
  if (choice.kind == FileKind::CHART) return choice;
  // A conflict keeps its own reason; otherwise a library or sample gets a reason that says what it
  // is.
  if (choice.conflict) return choice;
  const std::string name = FileNamePart(path);
  if (choice.kind == FileKind::NONE) return Refusal("No chart format reads " + name + ".");
  return Refusal("No chart format reads " + name + ": it is " +
                 Describe(Claim{choice.kind, choice.format, choice.sampleForm}) + ".");
}

FileChoice FormatRegistry::ForWriting(const std::string& path) const {
  const std::string name = FileNamePart(path);
  // The extension is not lower-cased here, but HasExtension lowers it itself.
  const SongFormat* f = ByExtension(ExtensionPart(name));
  if (!f) return Refusal("No chart format writes " + name + ".");
  if (!f->CanWrite())
    return Refusal(name + " cannot be written: the " + std::string(f->Name()) + " format can only be read.");
  return FileChoice{FileKind::CHART, f, SampleForm::WAV, std::string()};
}

std::string FormatRegistry::OpenFilter() const {
  std::string filter;
  for (const auto& f : m_formats)
    if (f->CanRead()) filter += f->FilterEntry();
  for (const auto& f : m_formats)
    if (f->CanRead()) filter += f->LibraryFilterEntry();
  return filter;
}

std::string FormatRegistry::SaveFilter() const {
  std::string filter;
  for (const auto& f : m_formats)
    if (f->CanWrite()) filter += f->FilterEntry();
  // The catch-all entry always comes last.
  return filter + "All Files( *.* )|*.*|";
}

std::vector<std::string> FormatRegistry::WritableExtensions() const {
  std::vector<std::string> extensions;
  for (const auto& f : m_formats)
    if (f->CanWrite())
      for (const std::string& e : f->Extensions()) extensions.push_back(e);
  return extensions;
}
