// The main frame's recovery side: autosave, recovery copies, signals and earlier versions.

#include "FrameRecovery.h"
#include "MainFrame.h"

FrameRecovery::FrameRecovery(CMainFrame& frame) : m_frame(frame) {}
FrameRecovery::~FrameRecovery() = default;
void FrameRecovery::AfterFileCommand() {}
void FrameRecovery::AfterCleanClose() {}

void CMainFrame::SetUpRecovery() { m_recovery = std::make_unique<FrameRecovery>(*this); }
void CMainFrame::OfferRecovery() {}
void CMainFrame::ShowEarlierVersions() {}
