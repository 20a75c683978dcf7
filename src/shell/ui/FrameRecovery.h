#pragma once
// The main frame's safety net: autosave of recovery copies while the chart is modified, the
// copies offered at start-up, the quitting signals, and the earlier versions kept by saves.

class CMainFrame;

class FrameRecovery {
 public:
  explicit FrameRecovery(CMainFrame& frame);
  ~FrameRecovery();

  // After New, Open, Save or Save As (a save removes the recovery copy).
  void AfterFileCommand();
  // The window closed after its save question: the recovery copy goes.
  void AfterCleanClose();

 private:
  CMainFrame& m_frame;
};
