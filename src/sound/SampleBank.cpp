/*
 * Owns the W-slot voices and the compressed set over one back-end, and keeps the back-end's
 * channels in step with them: a voice is stored only after its PCM was loaded onto the channel of
 * the same number. When linked to a catalogue, only slots below its count sound, and emptied slots
 * are reported to it.
 */
#include "SampleBank.h"

#include "PathUtil.h"
#include "SoundLevels.h"

namespace {
bool ValidSlot(int slot) { return slot >= 0 && slot < SampleBank::WAV_SLOTS; }
}  // namespace

SampleBank::SampleBank(std::unique_ptr<AudioBackend> backend, std::ostream& out)
    : m_backend(std::move(backend)), m_compressed(m_backend.get(), out) {}

SampleBank::~SampleBank() {
  m_link = nullptr;  // the catalogue may be gone already; its rows go with it
  ReleaseAllWav();
  m_compressed.CloseCompressed();
}

bool SampleBank::Initialize() {
  if (!m_backend) return false;
  return m_compressed.Initialize();
}

bool SampleBank::Install(int slot, std::unique_ptr<WavVoice> voice) {
  const std::vector<uint8_t>& buffer = voice->Buffer();
  if (!m_backend->LoadPcm(slot, voice->Format(), buffer.data(), buffer.size())) {
    // A refused buffer leaves the channel unloaded and the voice is dropped, so no slot holds a
    // voice the back-end could not take.
    m_backend->Unload(slot);
    return false;
  }
  m_voices[slot] = std::move(voice);
  return true;
}

bool SampleBank::CreateWavFromFile(int slot, const std::string& path) {
  if (!ValidSlot(slot) || !m_backend) return false;
  // The file is read whole before the slot's sample goes: a file that is no usable WAV leaves
  // the slot as it was.
  auto voice = std::make_unique<WavVoice>();
  const bool created = voice->CreateFromFile(path, m_resources);
  const std::string& note = created ? voice->ConvertedFrom() : voice->Problem();
  // An empty notice too: what the previous file's registration said no longer holds.
  if (m_notice)
    m_notice(note.empty() ? std::string()
                          : FileNamePart(path) + (created ? ": " + note + " converted to 16-bit PCM" : ": " + note));
  if (!created) return false;
  // The old sample goes only now; if the back-end then refuses the new PCM the slot ends empty.
  ReleaseWav(slot);
  return Install(slot, std::move(voice));
}

bool SampleBank::CreateWavFromMemory(int slot, const uint8_t* pcm, size_t size, const WaveFormat& format,
                                     const std::string& sourcePath) {
  if (!ValidSlot(slot)) return false;
  // Released before any other check, so a missing back-end or bad data still leaves the slot
  // empty.
  ReleaseWav(slot);
  if (!m_backend) return false;
  auto voice = std::make_unique<WavVoice>();
  if (!voice->CreateFromMemory(pcm, size, format, sourcePath)) return false;
  return Install(slot, std::move(voice));
}

bool SampleBank::ReleaseWav(int slot) {
  if (!ValidSlot(slot) || !m_voices[slot]) return false;
  m_backend->Unload(slot);
  m_voices[slot].reset();
  return true;
}

void SampleBank::ReleaseAllWav() {
  for (int slot = 0; slot < WAV_SLOTS; ++slot) {
    if (!m_voices[slot]) continue;
    // Each loaded slot is stopped, unloaded and, while a catalogue is linked, reported as emptied.
    m_backend->Stop(slot);
    ReleaseWav(slot);
    if (m_link) m_link->WavSlotEmptied(slot);
  }
}

bool SampleBank::Guarded(int slot) const {
  if (!ValidSlot(slot) || !m_voices[slot]) return false;
  // With a linked count of 4, slot 4 stays silent even when it holds a voice.
  return !m_link || slot < m_link->WavCount();
}

bool SampleBank::PlayWav(int slot, int volume, int pan) {
  if (!Guarded(slot)) return false;
  // Levels are converted and set before every play, so each note sounds with its own volume and
  // pan.
  SetWavVolume(slot, VolumeLevelToHundredthsDb(volume));
  SetWavPan(slot, PanLevelToHundredthsDb(pan));
  return m_backend->Play(slot);
}

bool SampleBank::StopWav(int slot) {
  if (!Guarded(slot)) return false;
  m_backend->Stop(slot);
  return true;
}

void SampleBank::StopAllWav() {
  // Unlike StopWav this ignores the catalogue count, so slots beyond it are stopped too.
  for (int slot = 0; slot < WAV_SLOTS; ++slot)
    if (m_voices[slot]) m_backend->Stop(slot);
}

bool SampleBank::SetWavVolume(int slot, int hundredthsDb) {
  if (!Guarded(slot)) return false;
  m_backend->SetVolumeHundredthsDb(slot, hundredthsDb);
  return true;
}

bool SampleBank::SetWavPan(int slot, int hundredthsDb) {
  if (!Guarded(slot)) return false;
  m_backend->SetPanHundredthsDb(slot, hundredthsDb);
  return true;
}

const WavVoice* SampleBank::WavAt(int slot) const { return ValidSlot(slot) ? m_voices[slot].get() : nullptr; }

bool SampleBank::LoadPassage(const std::vector<int16_t>& interleaved) {
  if (!m_backend || interleaved.empty()) return false;
  const WaveFormat format = WaveFormat::Pcm16(2, 44100);
  // The size is in bytes, two per value: one second of 44100 Hz stereo is 88200 values, 176400
  // bytes.
  return m_backend->LoadPcm(AudioBackend::PASSAGE_CHANNEL, format, reinterpret_cast<const uint8_t*>(interleaved.data()),
                            interleaved.size() * sizeof(int16_t));
}

bool SampleBank::PlayPassage() { return m_backend && m_backend->Play(AudioBackend::PASSAGE_CHANNEL); }

void SampleBank::StopPassage() {
  if (m_backend) m_backend->Stop(AudioBackend::PASSAGE_CHANNEL);
}

void SampleBank::ReleasePassage() {
  if (m_backend) m_backend->Unload(AudioBackend::PASSAGE_CHANNEL);
}
