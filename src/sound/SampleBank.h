#pragma once
// Every playable sample of the editor: the voices of the 1000 W-slots and the compressed
// samples (CompressedSampleSet), over one audio back-end. The main window makes one and hands it
// to what plays or registers samples; it lives as long as the main window.
//
// W operations are guarded by the W catalogue: a slot at or above the catalogue's count, or one
// without a voice, plays, stops and takes levels not at all (the call returns false). Without a
// back-end (no output could be opened) every W operation fails and no voice can be made.

#include <array>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "AudioBackend.h"
#include "CompressedSampleSet.h"
#include "WavVoice.h"

// What the bank needs of the W catalogue: its count (the guard of the players) and to hear of
// the slots that ReleaseAllWav() empties (their rows go back to "W%03d : ").
class WavSlotLink {
 public:
  virtual ~WavSlotLink() = default;
  virtual int WavCount() const = 0;
  virtual void WavSlotEmptied(int slot) = 0;
};

class SampleBank {
 public:
  static constexpr int WAV_SLOTS = 1000;

  // `backend` may be null; `out` receives the diagnostics of the compressed side.
  SampleBank(std::unique_ptr<AudioBackend> backend, std::ostream& out);
  ~SampleBank();
  SampleBank(const SampleBank&) = delete;
  SampleBank& operator=(const SampleBank&) = delete;

  // The bank of the process: the one built last and not yet destroyed (null when none).

  // Starts the compressed side when there is a back-end. False when there is none.
  bool Initialize();
  void SetWavSlotLink(WavSlotLink* link) { m_link = link; }
  // Resources the file loader falls back on when a name is no file (may be null).
  void SetWaveResources(const WaveResources* resources) { m_resources = resources; }

  // Hears what registering a file did beyond the plain case, in words for the status line:
  // samples converted to 16-bit PCM, or why a file was refused; empty when there was nothing to
  // say (the line then drops what it said about the file before).
  void SetNoticeHandler(std::function<void(const std::string&)> notice) { m_notice = std::move(notice); }

  // From a file: the slot keeps its voice when the file cannot be used. From memory: the slot's
  // voice goes first; on failure the slot stays empty.
  bool CreateWavFromFile(int slot, const std::string& path);
  bool CreateWavFromMemory(int slot, const uint8_t* pcm, size_t size, const WaveFormat& format,
                           const std::string& sourcePath = std::string());
  bool ReleaseWav(int slot);
  void ReleaseAllWav();
  // Volume level 0..16 (16 full), pan level 0..16 (8 centre); plays from the beginning, once.
  bool PlayWav(int slot, int volume, int pan);
  bool StopWav(int slot);
  void StopAllWav();
  bool SetWavVolume(int slot, int hundredthsDb);
  bool SetWavPan(int slot, int hundredthsDb);
  const WavVoice* WavAt(int slot) const;

  // A passage mixed ahead of time (44,100 Hz 16-bit stereo), on a channel of its own: loaded
  // once, played from its start on each pass of a loop. False without a back-end.
  bool LoadPassage(const std::vector<int16_t>& interleaved);
  bool PlayPassage();
  void StopPassage();
  void ReleasePassage();

  CompressedSampleSet& Compressed() { return m_compressed; }
  const CompressedSampleSet& Compressed() const { return m_compressed; }
  AudioBackend* Backend() { return m_backend.get(); }

 private:
  bool Install(int slot, std::unique_ptr<WavVoice> voice);
  bool Guarded(int slot) const;

  std::unique_ptr<AudioBackend> m_backend;
  std::array<std::unique_ptr<WavVoice>, WAV_SLOTS> m_voices;
  CompressedSampleSet m_compressed;
  WavSlotLink* m_link = nullptr;
  const WaveResources* m_resources = nullptr;
  std::function<void(const std::string&)> m_notice;
};
