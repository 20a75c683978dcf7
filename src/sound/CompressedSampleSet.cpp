/*
 * Keeps the compressed samples by index, each as its file's bytes plus whether the back-end could
 * decode them, on the back-end channel of the same number. No bytes are decoded before Initialize
 * succeeds or after CloseCompressed; memory loads keep their bytes either way, while file loads
 * decode before they replace anything. Failures are written to the output stream as
 * CompressedErrorText lines.
 */
#include "CompressedSampleSet.h"

#include <new>
#include <ostream>

#include "AudioBackend.h"
#include "RawFile.h"

const char* CompressedErrorText(int code) {
  // The position in this table is the error code, so each CompressedError value must keep indexing
  // its own text here.
  static const char* const TEXTS[] = {
      "No errors",
      "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
      "This command failed because FSOUND_Init was not called",
      "Error initializing output device.",
      "The output device is already in use and cannot be reused.",
      "Playing the sound failed.",
      "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
      "Error setting cooperative level for hardware.",
      "Error creating hardware sound buffer.",
      "File not found",
      "Unknown file format",
      "Error loading file",
      "Not enough memory ",
      "The version number of this file format is not supported",
      "An invalid parameter was passed to this function",
      "Tried to use an EAX command on a non EAX enabled channel or output.",
      "Failed to allocate a new channel",
      "Recording not supported on this device",
      "Required Mediaplayer codec is not installed",
  };
  // Codes outside the 19 entries, such as -1 or 19, get the generic text instead.
  if (code < 0 || code >= static_cast<int>(sizeof TEXTS / sizeof TEXTS[0])) return "Unknown error";
  return TEXTS[code];
}

CompressedSampleSet::CompressedSampleSet(AudioBackend* backend, std::ostream& out)
    : m_backend(backend), m_out(out) {}

void CompressedSampleSet::Report(int code) { m_out << CompressedErrorText(code) << std::endl; }

bool CompressedSampleSet::Initialize() {
  if (!m_backend) {
    Report(COMPRESSED_INIT_FAILED);
    return false;
  }
  m_started = true;
  return true;
}

// Holds any non-empty bytes; they become playable only when the set is started and the back-end
// decodes them, so undecodable bytes stay held but silent.
void CompressedSampleSet::Keep(int index, std::vector<uint8_t> bytes) {
  Entry& e = m_entries[index];
  e.bytes = std::move(bytes);
  e.held = !e.bytes.empty();
  e.playable = e.held && m_started && m_backend->LoadEncoded(index, e.bytes.data(), e.bytes.size());
}

bool CompressedSampleSet::LoadCompressedFromFile(int index, const std::string& path) {
  if (path.empty()) return false;
  m_out << "Loading the song...\n\n";
  if (!ValidIndex(index)) {
    Report(COMPRESSED_INVALID_PARAMETER);
    return false;
  }
  // The sample already in the slot stays until the new one has loaded: a file that cannot be
  // read or decoded changes nothing.
  if (!m_started) {
    Report(COMPRESSED_NOT_INITIALIZED);
    return false;
  }
  RawFile file;
  if (!file.OpenRead(path)) {
    Report(COMPRESSED_FILE_NOT_FOUND);
    return false;
  }
  std::vector<uint8_t> bytes;
  try {
    // A file too large to allocate is reported as out of memory instead of throwing.
    bytes.resize(file.Size());
  } catch (const std::bad_alloc&) {
    file.Close();
    Report(COMPRESSED_NO_MEMORY);
    return false;
  }
  // An empty file counts as completely read and is then refused below as an unknown format.
  const bool complete = bytes.empty() || file.Read(bytes.data(), bytes.size()) == bytes.size();
  file.Close();
  if (!complete) {
    Report(COMPRESSED_LOAD_FAILED);
    return false;
  }
  // A file that no decoder understands is refused here, unlike library bytes.
  Entry& e = m_entries[index];
  // The channel is stopped before decoding into it, since LoadEncoded replaces what the channel
  // holds.
  StopCompressed(index);
  if (bytes.empty() || !m_backend->LoadEncoded(index, bytes.data(), bytes.size())) {
    // Only an attempted decode needs undoing; a previously playable sample is then decoded again
    // from its kept bytes, so the index stays playable as before.
    if (!bytes.empty()) m_backend->Unload(index);
    if (e.playable) m_backend->LoadEncoded(index, e.bytes.data(), e.bytes.size());  // the old one back
    Report(COMPRESSED_UNKNOWN_FORMAT);
    return false;
  }
  e.bytes = std::move(bytes);
  e.held = e.playable = true;
  e.path = path;
  return true;
}

bool CompressedSampleSet::LoadCompressedFromMemory(int index, const uint8_t* data, size_t length) {
  if (!ValidIndex(index)) return true;
  // The index is freed first, so null or zero-length data leaves it empty.
  FreeCompressed(index);
  if (data && length) Keep(index, std::vector<uint8_t>(data, data + length));
  return true;
}

void CompressedSampleSet::LoadManyFromMemory(std::vector<Record> records) {
  std::vector<AudioBackend::EncodedSound> sounds;
  // Runs parallel to sounds, so result i of LoadEncodedMany belongs to index decoded[i].
  std::vector<int> decoded;  // the index of each sound
  for (Record& r : records) {
    if (!ValidIndex(r.index)) continue;
    FreeCompressed(r.index);
    Entry& e = m_entries[r.index];
    e.bytes = std::move(r.bytes);
    e.held = !e.bytes.empty();
    e.playable = false;
    if (e.held && m_started) {
      sounds.push_back({r.index, e.bytes.data(), e.bytes.size()});
      decoded.push_back(r.index);
    }
  }
  if (sounds.empty()) return;
  const std::vector<bool> loaded = m_backend->LoadEncodedMany(sounds);
  // Entries start unplayable and become playable only by their own result; the bound on
  // loaded.size() covers a back-end that returns fewer results than sounds.
  for (size_t i = 0; i < decoded.size() && i < loaded.size(); ++i) m_entries[decoded[i]].playable = loaded[i];
}

int CompressedSampleSet::PlayCompressed(int index) {
  if (!ValidIndex(index)) return -1;
  Entry& e = m_entries[index];
  if (e.channel >= 0) m_backend->Stop(e.channel);
  if (!e.playable || !m_backend->Play(index)) return -1;
  e.channel = index;
  return index;
}

void CompressedSampleSet::StopCompressed(int index) {
  if (ValidIndex(index) && m_entries[index].channel >= 0) m_backend->Stop(m_entries[index].channel);
}

void CompressedSampleSet::StopAllCompressed() {
  for (int i = 0; i < INDEX_COUNT; ++i) StopCompressed(i);
}

bool CompressedSampleSet::FreeCompressed(int index) {
  if (!ValidIndex(index) || !m_entries[index].held) return false;
  StopCompressed(index);
  Entry& e = m_entries[index];
  // Undecodable bytes were never loaded, so only playable entries are unloaded from the back-end.
  if (e.playable) m_backend->Unload(index);
  e.held = e.playable = false;
  e.bytes = {};
  e.path.clear();
  return true;
}

void CompressedSampleSet::SetCompressedVolume(int index, int volume) {
  // The volume reaches the back-end only once the index has played, because its channel stays -1
  // before that.
  if (ValidIndex(index) && m_entries[index].channel >= 0)
    m_backend->SetLinearVolume(m_entries[index].channel, volume);
}

bool CompressedSampleSet::HasCompressed(int index) const {
  return ValidIndex(index) && m_entries[index].held;
}
bool CompressedSampleSet::IsPlayable(int index) const {
  return ValidIndex(index) && m_entries[index].playable;
}

const std::string& CompressedSampleSet::CompressedPath(int index) const {
  static const std::string none;
  return ValidIndex(index) ? m_entries[index].path : none;
}

const std::vector<uint8_t>& CompressedSampleSet::CompressedBytes(int index) const {
  static const std::vector<uint8_t> none;
  return ValidIndex(index) ? m_entries[index].bytes : none;
}

void CompressedSampleSet::CloseCompressed() {
  // Clearing m_started afterwards means later memory loads are held without decoding until
  // Initialize runs again.
  for (int i = 0; i < INDEX_COUNT; ++i) FreeCompressed(i);
  m_started = false;
}
