// The command layer's edit modes, playback commands, view switches, refresh, level overwrite,
// the level and line-spacing keys and the dialog-bar boxes.

#include <algorithm>
#include <cstdio>

#include "CBeatDeskDoc.h"
#include "CommandIds.h"
#include "DifficultyAnalysis.h"
#include "DocumentCommands.h"
#include "InfoPages.h"
#include "Prompter.h"
#include "SampleCatalogues.h"

// The mode is the id's offset from Cmd::MODE_EDIT, so Cmd::MODE_EDIT + 2 gives mode 2. An id
// outside [EDIT_MODE_SELECT, EDIT_MODE_DELETE], or one naming the current mode, returns before the
// selection or anything else is touched.
void DocumentCommands::SetEditMode(int id) {
  EditorState& editor = m_ctx.editor;
  const int mode = id - Cmd::MODE_EDIT;
  if (mode < EDIT_MODE_SELECT || mode > EDIT_MODE_DELETE || mode == editor.m_nEditMode) return;
  m_view->ClearSelectionFields();
  editor.m_nEditMode = static_cast<EditMode>(mode);
  // While playing, Stop restores the scroll and redraws the notes. The re-placing below is
  // therefore only needed when nothing was playing, and it is skipped for Cmd::MODE_EDIT itself.
  if (editor.IsPlaying()) {
    Stop();
  } else if (id != Cmd::MODE_EDIT) {
    if (ChartViewPort* view = ViewPort()) view->PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
    m_view->RemoveBlockSprites();
    m_view->SetSelectionNone();
  }
}

void DocumentCommands::Play(int id) {
  // Also while playing: the engine starts again from the new position, all sounds cut first.
  m_ctx.editor.m_nPlayState = id == Cmd::PLAY_FROM_START ? PLAY_STATE_FROM_START : PLAY_STATE_FROM_HERE;
  m_view->ReleaseNoteSprites();  // made again without labels
  m_view->RemoveBlockSprites();
  // Both the WAV and the compressed sounds are cut, so a restart during playback begins silent.
  m_ctx.samples.Bank().StopAllWav();
  m_ctx.samples.Bank().Compressed().StopAllCompressed();
  m_ctx.pages.WriteSongNumberAndBpm();
  // Playing from the start scrolls to the chart's start and passes position 0. Playing from here
  // first remembers the scroll, for Stop to put back, and passes the view's current position.
  int position = 0;
  if (id == Cmd::PLAY_FROM_START) {
    m_view->ScrollToChartStart();
  } else {
    m_view->RememberScroll();
    position = m_view->ViewPosition();
  }
  // Until SetPlaybackStart has given a callback, only the state, the sprites and the sounds
  // change.
  if (m_startPlayback) m_startPlayback(position);
}

void DocumentCommands::Stop() {
  // The old state is read before the state is forced to stopped. Calling Stop when already stopped
  // therefore only resets the state and returns.
  const bool wasPlaying = m_ctx.editor.IsPlaying();
  m_ctx.editor.m_nPlayState = PLAY_STATE_STOPPED;
  if (!wasPlaying) return;
  m_view->ReleaseNoteSprites();  // made again with their labels
  m_ctx.samples.Bank().StopAllWav();
  m_ctx.samples.Bank().Compressed().StopAllCompressed();
  m_ctx.samples.Bank().StopPassage();
  m_view->RestoreScroll();
  // An immediate refresh shows the stopped chart first, then the notes are placed again with a
  // deferred render.
  if (ChartViewPort* view = ViewPort()) {
    view->Refresh(PLACE_SHOW, RENDER_NOW);
    view->PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
  }
}

void DocumentCommands::ToggleNoteInfo() {
  m_ctx.editor.m_bShowNoteInfo = !m_ctx.editor.m_bShowNoteInfo;
  // Only the notes are placed again; their sprites are kept.
  if (ChartViewPort* view = ViewPort()) view->PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
}

void DocumentCommands::ToggleLongNoteBars() {
  m_ctx.editor.m_bShowLongNoteBars = !m_ctx.editor.m_bShowLongNoteBars;
  m_view->ReleaseNoteSprites();  // stretched starts go back to their frames
  if (ChartViewPort* view = ViewPort()) view->Refresh(PLACE_SHOW, RENDER_DEFERRED);
}

void DocumentCommands::SetLabelMode(int id) {
  // Same offset scheme and early return as SetEditMode, over the range
  // LABEL_SAMPLE_INDEX..LABEL_PAN.
  const int mode = id - Cmd::VIEW_LABEL_INDEX;
  if (mode < LABEL_SAMPLE_INDEX || mode > LABEL_PAN || mode == m_ctx.editor.m_nLabelMode) return;
  m_view->ClearSelectionFields();
  m_ctx.editor.m_nLabelMode = static_cast<LabelMode>(mode);
  m_view->ReleaseNoteSprites();  // every label follows the mode
  if (ChartViewPort* view = ViewPort()) view->PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
}

void DocumentCommands::Refresh() {
  CBeatDeskDoc& doc = m_ctx.doc;
  m_ctx.pages.WriteSongNumberAndBpm();
  {
    // One undo step: entries beyond shortened cells, the recount and the level numbers.
    CBeatDeskDoc::StepScope step(doc);
    int firstCell = -1;
    // firstCell stays -1 unless entries were removed. The status message is written only when the
    // count is non-zero.
    if (const int removed = doc.RemoveEntriesBeyondFractionsRecorded(&firstCell)) {
      char text[128];
      std::snprintf(text, sizeof text, "%d entries beyond shortened cells removed (first in cell %d).", removed,
                    firstCell);
      m_ctx.status.SetStatusMessage(text);
    }
    doc.Recount();
    // The chart is rated against the work folder, and the resulting level numbers are written into
    // the mutable header.
    ApplyLevelNumbers(RateChart(doc.GetChart(), doc.m_szWorkDir), doc.MutableChart().m_header);
  }
  m_ctx.pages.RefreshFigures();
  if (ChartViewPort* view = ViewPort()) view->Refresh(PLACE_SHOW, RENDER_DEFERRED);
  UpdateStatusText();
}

void DocumentCommands::OverwriteLevel(int id) {
  CBeatDeskDoc& doc = m_ctx.doc;
  // Example: id Cmd::OVERWRITE_EASY + 2 targets level 2. A target out of range, an empty chart or
  // the current level itself leaves everything as it was.
  const int target = id - Cmd::OVERWRITE_EASY;
  if (target < 0 || target >= LEVEL_COUNT) return;
  if (doc.EventCount() == 0 || target == doc.m_nLevel) return;
  // The question is asked only when the target level already holds events; an empty target is
  // overwritten without asking.
  if (doc.m_header.EventCount(target) != 0) {
    char question[96];
    std::snprintf(question, sizeof question, "Do you want current Note to be overwrite by  %s Level?",
                  LEVEL_NAMES[target]);
    if (!m_ctx.prompter.AskYesNo(question, APP_CAPTION)) return;
  }
  doc.CopyLevel(doc.m_nLevel, target);
}

void DocumentCommands::LevelKey(int id) {
  // Key ids map to page ids by the same offset, so Cmd::KEY_LEVEL_EASY + 1 chooses
  // Cmd::PAGE_LEVEL_EASY + 1.
  m_ctx.pages.ChooseLevel(Cmd::PAGE_LEVEL_EASY + (id - Cmd::KEY_LEVEL_EASY));
}

void DocumentCommands::SpacingKey(int id) {
  // Example: at step 3, LARGER gives 4 and SMALLER gives 2, each clamped to [MIN_SPACING_STEP,
  // MAX_SPACING_STEP]. An unknown id, or a key whose result equals the current step, chooses
  // nothing.
  const int s = m_ctx.editor.SpacingStep();
  int choice = s;
  if (id == Cmd::KEY_SPACING_1X)
    choice = 1;
  else if (id == Cmd::KEY_SPACING_8X)
    choice = 8;
  else if (id == Cmd::KEY_SPACING_SMALLER)
    choice = std::max(s - 1, int(EditorState::MIN_SPACING_STEP));
  else if (id == Cmd::KEY_SPACING_LARGER)
    choice = std::min(s + 1, int(EditorState::MAX_SPACING_STEP));
  if (choice != s) m_ctx.pages.ChooseLineSpacing(Cmd::SpacingPageId(choice));
}

void DocumentCommands::SetMainGrid(int choice) {
  // Only the main grid is placed again, and the keyboard goes back to the view so its keys work
  // after the box.
  m_ctx.editor.m_nMainGrid = choice;
  if (ChartViewPort* view = ViewPort()) view->PlaceMainGrid(PLACE_SHOW, RENDER_DEFERRED);
  ReturnFocusToView();
}

void DocumentCommands::SetAuxGrid(int choice) {
  m_ctx.editor.m_nAuxGrid = choice;
  if (ChartViewPort* view = ViewPort()) view->PlaceAuxGrid(PLACE_SHOW, RENDER_DEFERRED);
  ReturnFocusToView();
}

void DocumentCommands::SetVolumeChoice(int choice) {
  m_ctx.editor.m_nVolumeChoice = choice;
  ReturnFocusToView();
}

void DocumentCommands::SetPanChoice(int choice) {
  m_ctx.editor.m_nPanChoice = choice;
  ReturnFocusToView();
}

void DocumentCommands::ReturnFocusToView() {
  if (ChartViewPort* view = ViewPort()) view->TakeKeyboardFocus();
}
