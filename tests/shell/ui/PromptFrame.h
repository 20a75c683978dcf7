#pragma once
// A main window on scripted file and value dialogs whose save questions are either scripted or
// the real message boxes, with a recent-file list when one is given. (FrameFixture's window
// always scripts its questions and keeps no list.)

#include <memory>

#include "MainFrame.h"
#include "ShellHarness.h"

class RecentFiles;

struct PromptFrame {
  ScriptedPrompter prompter;
  ScriptedDialogs dialogs;
  ScriptedValues values;
  ScriptedDifficulty difficulty;
  std::unique_ptr<CMainFrame> frame;

  explicit PromptFrame(bool realMessageBoxes, RecentFiles* recent = nullptr) {
    FramePorts ports;
    ports.makeAudio = [] { return std::unique_ptr<AudioBackend>(new RecordingAudioBackend); };
    ports.prompter = realMessageBoxes ? nullptr : &prompter;
    ports.dialogs = &dialogs;
    ports.values = &values;
    ports.difficulty = &difficulty;
    frame = std::make_unique<CMainFrame>(ports, recent);
  }
};
