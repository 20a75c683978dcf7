/*
 * Keeps the information and settings pages in step with the document. Edits go from the form into
 * the header, and document changes refresh the form. Level and spacing choices stop playback,
 * change the document or the editor state, and redraw the chart view when one is attached. Each
 * change ends by notifying the listener, if one is set.
 */
#include "InfoPages.h"

#include "CBeatDeskDoc.h"
#include "CommandIds.h"

void InfoPages::ResetPages() {
  ResetInfoPage();
  ResetSettingsPage();
}

void InfoPages::ResetInfoPage() {
  m_form.Reset(m_doc);
  InfoFormChanged();
}

void InfoPages::ResetSettingsPage() {
  // A choice that is already current changes nothing and returns false; the SettingsChanged call
  // below notifies the listener either way.
  ChooseLevel(Cmd::PAGE_LEVEL_EASY);
  ChooseLineSpacing(Cmd::PAGE_SPACING_1X);
  m_songImageText = SONG_IMAGE_CAPTION;
  m_smallImageText = SMALL_IMAGE_CAPTION;
  SettingsChanged();
}

void InfoPages::FormEdited(InfoField field, std::string text) {
  m_form.Type(field, std::move(text), m_doc.m_header);
}

void InfoPages::GenreChosen(int index) {
  m_form.ChooseGenre(index, m_doc.m_header);
  FieldLeft();
}

void InfoPages::FieldLeft() { m_doc.CommitHeaderEdit(); }

void InfoPages::RefreshFromDocument() {
  m_form.RefreshFromDocument(m_doc);
  InfoFormChanged();
}

void InfoPages::RefreshFigures() {
  m_form.RefreshFigures(m_doc);
  InfoFormChanged();
}

void InfoPages::WriteSongNumberAndBpm() {
  m_form.WriteSongNumberAndBpm(m_doc);
  InfoFormChanged();
}

void InfoPages::StopIfPlaying() {
  if (m_editor.m_nPlayState != 0 && m_stop) m_stop();
}

bool InfoPages::ChooseLevel(int id) {
  // Ids map to levels by their offset from PAGE_LEVEL_EASY. Any id outside 0..LEVEL_COUNT-1, or
  // the current level, returns false before playback is touched.
  const int level = id - Cmd::PAGE_LEVEL_EASY;
  if (level < 0 || level >= LEVEL_COUNT || level == m_doc.m_nLevel) return false;
  StopIfPlaying();
  m_doc.MakeLevelCurrent(level);
  RefreshFigures();  // the header's fields are the chart's, whatever the level
  SettingsChanged();
  if (ChartViewPort* view = m_doc.ViewPort()) {
    view->Refresh(PLACE_SHOW, RENDER_DEFERRED);
    view->TakeKeyboardFocus();
  }
  return true;
}

bool InfoPages::ChooseLineSpacing(int id) {
  const int step = Cmd::SpacingStepOf(id);
  // A step below MIN_SPACING_STEP is refused, as is an unchanged one.
  if (step < EditorState::MIN_SPACING_STEP || step == m_editor.SpacingStep()) return false;
  StopIfPlaying();
  m_editor.SetSpacingStep(step);
  if (ChartViewPort* view = m_doc.ViewPort()) {
    view->Refresh(PLACE_SHOW, RENDER_DEFERRED);
    view->TakeKeyboardFocus();
  }
  SettingsChanged();
  return true;
}

void InfoPages::SetSongImageText(std::string text) {
  m_songImageText = std::move(text);
  SettingsChanged();
}

void InfoPages::SetSmallImageText(std::string text) {
  m_smallImageText = std::move(text);
  SettingsChanged();
}

void InfoPages::LevelChangedByDocument() {
  RefreshFigures();
  SettingsChanged();
}

void InfoPages::InfoFormChanged() {
  if (m_listener) m_listener->FormChanged();
}

void InfoPages::RedrawChartView() {
  if (ChartViewPort* view = m_doc.ViewPort()) view->Refresh(PLACE_SHOW, RENDER_DEFERRED);
}

void InfoPages::SettingsChanged() {
  if (m_listener) m_listener->SettingsChanged();
}
