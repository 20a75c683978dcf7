#pragma once
// Everything the sample side is made of, built in order: the sample bank over a back-end, the
// catalogues on the bank, and the library code on the catalogues. The editor builds one with
// the mixer back-end, tests and tools with a RecordingAudioBackend:
//
//   SoundWorkspace sound(prompter, std::make_unique<RecordingAudioBackend>());
//   SoundWorkspace sound(prompter, SdlAudioBackend::Open(std::cout));  // bd_sound_sdl
//   SaveChart(doc, path, true, ctx{prompter, sound.Library(), info});

#include <iostream>
#include <memory>

#include "AudioBackend.h"
#include "SampleBank.h"
#include "SampleCatalogues.h"
#include "SoundLibrary.h"

class SoundWorkspace {
 public:
  // `backend` may be null (no output at all); `out` receives the back-end's diagnostics.
  SoundWorkspace(Prompter& prompter, std::unique_ptr<AudioBackend> backend, std::ostream& out = std::cout)
      : m_bank(std::move(backend), out),
        m_catalogues(m_bank, prompter),
        m_library(m_catalogues, prompter) {
    m_bank.Initialize();
  }

  SampleBank& Bank() { return m_bank; }
  SampleCatalogues& Catalogues() { return m_catalogues; }
  SoundLibrary& Library() { return m_library; }

 private:
  SampleBank m_bank;
  SampleCatalogues m_catalogues;
  SoundLibrary m_library;
};
