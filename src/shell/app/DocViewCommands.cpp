// The command layer's edit modes, playback commands, view switches, refresh, level overwrite,
// the level and line-spacing keys and the dialog-bar boxes.

#include <cstdio>

#include "CBeatDeskDoc.h"
#include "CommandIds.h"
#include "DifficultyAnalysis.h"
#include "DocumentCommands.h"
#include "InfoPages.h"
#include "Prompter.h"
#include "SampleCatalogues.h"

void DocumentCommands::SetEditMode(int id) {
  CBeatDeskDoc& doc = m_ctx.doc;
  const int mode = id - Cmd::MODE_EDIT;
  if (mode < 0 || mode > 2 || mode == doc.m_nEditMode) return;
  m_view->ClearSelectionFields();
  doc.m_nEditMode = mode;
  if (doc.m_nPlayState != 0) {
    Stop();
  } else if (id != Cmd::MODE_EDIT) {
    if (ChartViewPort* view = ViewPort()) view->PlaceNotes(1, 1);
    m_view->RemoveBlockSprites();
    m_view->SetSelectionNone();
  }
}

void DocumentCommands::Play(int id) {
  CBeatDeskDoc& doc = m_ctx.doc;
  // Also while playing: the engine starts again from the new position, all sounds cut first.
  doc.m_nPlayState = id - Cmd::PLAY_STOP;
  doc.ReleaseDisplayHandles();
  m_view->RemoveBlockSprites();
  m_ctx.samples.Bank().StopAllWav();
  m_ctx.samples.Bank().Compressed().StopAllCompressed();
  m_ctx.pages.WriteSongNumberAndBpm();
  int position = 0;
  if (id == Cmd::PLAY_FROM_START) {
    m_view->ScrollToChartStart();
  } else {
    m_view->RememberScroll();
    position = m_view->ViewPosition();
  }
  if (m_startPlayback) m_startPlayback(position);
}

void DocumentCommands::Stop() {
  CBeatDeskDoc& doc = m_ctx.doc;
  const bool wasPlaying = doc.m_nPlayState != 0;
  doc.m_nPlayState = 0;
  if (!wasPlaying) return;
  doc.ReleaseDisplayHandles();
  m_ctx.samples.Bank().StopAllWav();
  m_ctx.samples.Bank().Compressed().StopAllCompressed();
  m_view->RestoreScroll();
  if (ChartViewPort* view = ViewPort()) {
    view->Refresh(1, 0);
    view->PlaceNotes(1, 1);
  }
}

void DocumentCommands::ToggleNoteInfo() {
  m_ctx.doc.m_bShowNoteInfo = !m_ctx.doc.m_bShowNoteInfo;
  if (ChartViewPort* view = ViewPort()) view->PlaceNotes(1, 1);
}

void DocumentCommands::ToggleLongNoteBars() {
  m_ctx.doc.m_bShowLongNoteBars = !m_ctx.doc.m_bShowLongNoteBars;
  m_ctx.doc.ReleaseDisplayHandles();
  if (ChartViewPort* view = ViewPort()) view->Refresh(1, 1);
}

void DocumentCommands::SetLabelMode(int id) {
  const int mode = id - Cmd::VIEW_LABEL_INDEX;
  if (mode < 0 || mode > 3 || mode == m_ctx.doc.m_nLabelMode) return;
  m_view->ClearSelectionFields();
  m_ctx.doc.m_nLabelMode = mode;
  m_ctx.doc.ReleaseDisplayHandles();
  if (ChartViewPort* view = ViewPort()) view->PlaceNotes(1, 1);
}

void DocumentCommands::Refresh() {
  CBeatDeskDoc& doc = m_ctx.doc;
  m_ctx.pages.WriteSongNumberAndBpm();
  doc.ReleaseDisplayHandles();
  m_view->RemoveBlockSprites();
  m_view->ClearNoteLayer();
  doc.Recount();
  AnalyseDifficulty(doc);
  m_ctx.pages.RefreshFigures();
  if (ChartViewPort* view = ViewPort()) view->Refresh(1, 1);
  UpdateStatusText();
}

void DocumentCommands::OverwriteLevel(int id) {
  CBeatDeskDoc& doc = m_ctx.doc;
  const int target = id - Cmd::OVERWRITE_EASY;
  if (target < 0 || target >= LEVEL_COUNT) return;
  if (doc.EventCount() == 0 || target == doc.m_nLevel) return;
  if (doc.m_header.EventCount(target) != 0) {
    char question[96];
    std::snprintf(question, sizeof question, "Do you want current Note to be overwrite by  %s Level?",
                  LEVEL_NAMES[target]);
    if (!m_ctx.prompter.AskYesNo(question, APP_CAPTION)) return;
  }
  doc.CopyLevel(doc.m_nLevel, target);
  // The copy released the current level's sprites: show them again at once.
  if (ChartViewPort* view = ViewPort()) view->PlaceNotes(1, 1);
}

void DocumentCommands::LevelKey(int id) { m_ctx.pages.ChooseLevel(Cmd::PAGE_LEVEL_EASY + (id - Cmd::KEY_LEVEL_EASY)); }

void DocumentCommands::SpacingKey(int id) {
  const int s = m_ctx.doc.m_nLineSpacing;
  int choice = 0;
  if (id == Cmd::KEY_SPACING_1X) choice = 1;
  else if (id == Cmd::KEY_SPACING_8X) choice = 8;
  else if (id == Cmd::KEY_SPACING_SMALLER && s > 1) choice = s - 1;
  else if (id == Cmd::KEY_SPACING_LARGER && s < 8) choice = s + 1;
  if (choice) m_ctx.pages.ChooseLineSpacing(Cmd::PAGE_SPACING_1X - 1 + choice);
}

void DocumentCommands::SetMainGrid(int choice) {
  m_ctx.doc.m_nMainGrid = choice;
  if (ChartViewPort* view = ViewPort()) view->PlaceMainGrid(1, 1);
  ReturnFocusToView();
}

void DocumentCommands::SetAuxGrid(int choice) {
  m_ctx.doc.m_nAuxGrid = choice;
  if (ChartViewPort* view = ViewPort()) view->PlaceAuxGrid(1, 1);
  ReturnFocusToView();
}

void DocumentCommands::SetVolumeChoice(int choice) {
  m_ctx.doc.m_nVolumeChoice = choice;
  ReturnFocusToView();
}

void DocumentCommands::SetPanChoice(int choice) {
  m_ctx.doc.m_nPanChoice = choice;
  ReturnFocusToView();
}

void DocumentCommands::ReturnFocusToView() {
  if (ChartViewPort* view = ViewPort()) view->TakeKeyboardFocus();
}
