/*
 * Turns a source chart's sample indexes into note words. It finds each #WAV file on disk, reads it
 * and stores it once in the song's sample set. Collect drives the work per index: Resolve matches
 * the written path part by part against cached folder listings, and Store deduplicates by content
 * and takes a slot. Silence supplies one shared silent sample whenever a sample is undefined,
 * missing or unreadable. WAV samples use slot page 0 and OGG/MP3 samples page 1, 1000 slots each,
 * and the silent sample takes a WAV slot. Caches persist across Collect calls, so several charts
 * share files already stored.
 */
#include "BmsSamples.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <algorithm>
#include <functional>

#include "BmsEncoding.h"
#include "FolderFiles.h"
#include "NoteEncoding.h"
#include "PathUtil.h"
#include "SampleSet.h"

namespace {
constexpr int SLOTS_PER_PAGE = 1000;
constexpr uint64_t MAX_SAMPLE_BYTES = uint64_t{1} << 31;  // no sample file of a chart comes near 2 GiB
constexpr const char* OTHER_EXTENSIONS[] = {"wav", "ogg", "mp3"};

// Splits on both '\' and '/' and drops empty parts: "snd\a.wav" and "/snd/a.wav" both give {"snd",
// "a.wav"}, so a leading separator does not make the path absolute.
std::vector<std::string> SplitParts(const std::string& written) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : written) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Cuts at the last dot: "kick.01.wav" gives "kick.01"; a name without a dot is kept whole.
std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// A quick key for finding identical samples: the size and 256 bytes spread over the file (the
// samples are compared whole when their keys agree, so a shared key costs only a comparison).
size_t ContentHash(SampleForm form, const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull ^ (bytes.size() * 31 + static_cast<size_t>(form));
  const size_t step = std::max<size_t>(1, bytes.size() / 256);
  for (size_t i = 0; i < bytes.size(); i += step) h = (h ^ bytes[i]) * 1099511628211ull;
  if (!bytes.empty()) h = (h ^ bytes.back()) * 1099511628211ull;
  return static_cast<size_t>(h);
}

// Gives a two-character index name: base 36 below 36*36, else base 62 with the high digit taken
// modulo 62. Examples: 37 gives "11", 1295 gives "ZZ" and 3843 gives "zz".
std::string IndexName(int index) {
  static const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int base = index >= 36 * 36 ? 62 : 36;
  return std::string{digits[(index / base) % base], digits[index % base]};
}
}  // namespace

BmsSampleCollector::BmsSampleCollector(std::string silencePath) : m_silencePath(std::move(silencePath)) {}

std::vector<uint8_t> BmsSampleCollector::SilenceBytes() {
  const WaveFormat format = WaveFormat::Pcm16(1, 44100);
  const std::vector<uint8_t> samples(441 * 2, 0);  // 10 ms
  return WavFileBytes(format, samples.data(), samples.size());
}

// Lists each folder once per collector and keeps the result, including an empty listing when the
// folder cannot be opened. Every entry is keyed by its exact name and by its ASCII-lower-cased
// name. A name that is not valid UTF-8 is also keyed by its lower-cased conversion from the
// chart's encoding. The cache is keyed by folder alone, so the first chart to list a folder
// decides the converted keys.
const BmsSampleCollector::Listing& BmsSampleCollector::ListingOf(const std::string& folder,
                                                                  const std::string& encoding) {
  auto found = m_listings.find(folder);
  if (found != m_listings.end()) return found->second;
  Listing listing;
  if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      listing.exact.emplace(name, name);
      listing.folded.emplace(LowerAscii(name), name);
      if (!IsValidUtf8(name)) listing.folded.emplace(LowerAscii(SourceTextToUtf8(name, encoding)), name);
    }
    ::closedir(dir);
  }
  return m_listings.emplace(folder, std::move(listing)).first->second;
}

// Walks every part but the last as a folder: '.' and '..' are taken as written, other parts are
// matched against the listing, and the walk fails as soon as a part is not a directory. The last
// part is matched as written, or else its base name with .wav, .ogg and .mp3 in that order, which
// sets otherExtension. Collect reports a false return as a missing sample.
bool BmsSampleCollector::Resolve(const BmsSource& source, const std::string& written, Found& found) {
  const std::vector<std::string> parts = SplitParts(written);
  if (parts.empty()) return false;
  std::string folder = DirectoryPart(source.path);
  // The entry of `folder` that `want` names: exactly, else without regard to case, also as the
  // name reads in the chart's encoding.
  const auto match = [&](const std::string& dir, const std::string& want, std::string& entry) {
    const Listing& listing = ListingOf(dir, source.encoding);
    if (const auto it = listing.exact.find(want); it != listing.exact.end()) return entry = it->second, true;
    if (const auto it = listing.folded.find(LowerAscii(want)); it != listing.folded.end()) return entry = it->second, true;
    return false;
  };
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    std::string entry;
    if (parts[i] == "." || parts[i] == "..") entry = parts[i];
    else if (!match(folder, parts[i], entry)) return false;
    folder = JoinPath(folder, entry) + "/";
    if (!IsDirectory(folder)) return false;
  }
  std::string entry;
  if (match(folder, parts.back(), entry)) {  // a folder of that name then fails to read: missing
    found = Found{folder + entry, entry, false};
  } else {
    const std::string base = WithoutExtension(parts.back());
    bool any = false;
    for (const char* extension : OTHER_EXTENSIONS)
      if (match(folder, base + "." + extension, entry)) {
        found = Found{folder + entry, entry, true};
        any = true;
        break;
      }
    if (!any) return false;
  }
  // The display name is turned into UTF-8 here, and Store later converts it to chart text.
  if (!IsValidUtf8(found.name)) found.name = SourceTextToUtf8(found.name, source.encoding);
  return true;
}

NoteWord BmsSampleCollector::Silence() {
  // Created on first need and then shared by every undefined or missing index.
  if (m_silenceWord) return m_silenceWord;
  // When the WAV page is already full, this sets m_full and returns 0, which makes Collect fail.
  if (m_slots[0] >= SLOTS_PER_PAGE) {
    m_full = true;
    return 0;
  }
  SongSample s;
  s.slot = m_slots[0]++;
  s.name = FileNamePart(m_silencePath);
  s.sourcePath = m_silencePath;
  s.bytes = SilenceBytes();
  s.form = SampleForm::WAV;
  m_samples.push_back(std::move(s));
  return m_silenceWord = MakeNoteWord(m_samples.back().slot, false, 0, PAN_CHOICE_CENTRE);
}

NoteWord BmsSampleCollector::Store(SampleForm form, std::vector<uint8_t> bytes, const Found& found) {
  // Looks up the quick content key, then compares form and bytes in full, so identical files under
  // different names share one slot. A new sample takes the next slot of its page, and a full page
  // sets m_full and returns 0.
  const size_t hash = ContentHash(form, bytes);
  const auto [from, to] = m_byContent.equal_range(hash);
  for (auto it = from; it != to; ++it) {
    const SongSample& s = m_samples[it->second];
    if (s.form == form && s.bytes == bytes)
      return MakeNoteWord(s.slot, form != SampleForm::WAV, 0, PAN_CHOICE_CENTRE);
  }
  const int page = form == SampleForm::WAV ? 0 : 1;
  if (m_slots[page] >= SLOTS_PER_PAGE) {
    m_full = true;
    return 0;
  }
  int unrepresentable = 0;
  SongSample s;
  s.slot = m_slots[page]++;
  s.name = Utf8ToChartText(found.name, unrepresentable);
  s.sourcePath = found.path;
  s.bytes = std::move(bytes);
  s.form = form;
  m_byContent.emplace(hash, m_samples.size());
  m_samples.push_back(std::move(s));
  return MakeNoteWord(m_samples.back().slot, page == 1, 0, PAN_CHOICE_CENTRE);
}

bool BmsSampleCollector::Collect(const BmsSource& source, const std::set<int>& used, std::map<int, NoteWord>& words,
                                 BmsChangeLog& changes, std::string& error, const std::function<bool(size_t)>& step) {
  // Indexes arrive in ascending order from the set.
  for (const int index : used) {
    const auto defined = source.samples.find(index);
    NoteWord word = 0;
    if (defined == source.samples.end() || defined->second.empty()) {
      changes.Add(bmscode::SAMPLE_UNDEFINED, -1, "",
                  "index " + IndexName(index) + " has no #WAV: its notes play a silent sample");
      word = Silence();
    } else {
      Found found;
      std::string reason;
      const std::string& written = defined->second;
      // An unresolved path leaves `absolute` empty, which is how the missing case below is told
      // apart.
      const std::string absolute = Resolve(source, written, found) ? found.path : std::string();
      const auto known = m_byPath.find(absolute);
      // Indexes naming the same resolved file reuse its word without reading it again. Only
      // successful stores are cached, so an unreadable file is read and reported again for each
      // index that names it.
      if (!absolute.empty() && known != m_byPath.end()) {
        word = known->second;
      } else if (absolute.empty()) {
        changes.Add(bmscode::SAMPLE_MISSING, -1, "",
                    "sample \"" + written + "\" (index " + IndexName(index) + ") is missing: its notes play a silent sample");
        word = Silence();
      } else {
        std::vector<uint8_t> bytes;
        std::optional<SampleForm> form;
        // The form is sniffed from the bytes first, and the found file's extension is used only
        // when sniffing fails; a failed read leaves `form` empty.
        if (ReadFileBytes(found.path, bytes, MAX_SAMPLE_BYTES)) {
          form = SniffSampleForm(bytes.data(), bytes.size());
          if (!form) form = SampleFormForExtension(ExtensionPart(found.name));
        }
        std::vector<uint8_t> stored;
        // OGG and MP3 bytes are stored as read. WAV bytes are stored only in converted form, and a
        // failed conversion is handled like an unreadable file.
        if (!form) reason = "it cannot be read as a WAV, OGG or MP3 sample";
        else if (*form != SampleForm::WAV) stored = std::move(bytes);
        else if (!ConvertWavForLibrary(bytes.data(), bytes.size(), stored, reason)) form.reset();  // also no data
        if (!form) {
          changes.Add(bmscode::SAMPLE_MISSING, -1, "",
                      "sample \"" + written + "\" (index " + IndexName(index) + "): " + reason +
                          "; its notes play a silent sample");
          word = Silence();
        } else {
          if (found.otherExtension)
            changes.Add(bmscode::SAMPLE_OTHER_EXTENSION, -1, "",
                        "sample \"" + written + "\" was found as \"" + found.name + "\"");
          word = Store(*form, std::move(stored), found);
          if (word) m_byPath[absolute] = word;
        }
      }
    }
    // A full slot page from Silence or Store stops the import here, before the 0 word is recorded.
    if (m_full) {
      error = "the chart needs more than 1000 distinct WAV samples or more than 1000 OGG/MP3 samples";
      return false;
    }
    words[index] = word;
    // Progress advances once per index; a false return from `step` stops with "cancelled", the
    // same text as BMS_IMPORT_CANCELLED.
    if (step && !step(1)) {
      error = "cancelled";
      return false;
    }
  }
  return true;
}
