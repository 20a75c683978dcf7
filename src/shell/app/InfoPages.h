#pragma once
// The information pane's two pages as logic: the chart information page (an InfoForm of box
// texts) and the settings page (current level, line spacing, the two image buttons). The Qt
// pages show this state and forward the user's changes; the chart files and the command layer
// call it directly, so everything here also runs without a window.
//
// The settings page keeps no level or spacing of its own: its radio buttons show the
// document's m_nLevel and m_nLineSpacing, so the two cannot disagree.

#include <functional>
#include <string>

#include "ChartFiles.h"
#include "EditorState.h"
#include "InfoForm.h"

class CBeatDeskDoc;

// What the Qt pages hear. Defaults do nothing.
class InfoPagesListener {
 public:
  virtual ~InfoPagesListener() = default;
  // The form's texts changed: the information page shows them again.
  virtual void FormChanged() {}
  // Level, line spacing or an image button's text changed.
  virtual void SettingsChanged() {}
};

class InfoPages : public ChartPagesPort {
 public:
  static constexpr const char* SONG_IMAGE_CAPTION = "Song Image";
  static constexpr const char* SMALL_IMAGE_CAPTION = "Small Image";
  static constexpr const char* IMAGE_PRESENT_CAPTION = "Complete";

  InfoPages(CBeatDeskDoc& doc, EditorState& editor) : m_doc(doc), m_editor(editor) {}
  const EditorState& Editor() const { return m_editor; }

  InfoForm& Form() { return m_form; }
  const InfoForm& Form() const { return m_form; }
  void SetListener(InfoPagesListener* listener) { m_listener = listener; }
  // The stop command, sent before a level or spacing change while the chart plays.
  void SetStopCommand(std::function<void()> stop) { m_stop = std::move(stop); }

  // Both pages back to a new chart's state (first show and New).
  void ResetPages();
  void ResetInfoPage();

  // --- the information page ---
  // The user typed `text` into a box: the header takes that field at once (and only that one),
  // so whatever reads the chart (playback, a save, a recovery copy) has what was typed.
  void FormEdited(InfoField field, std::string text);
  // The user chose a genre: the header takes it, and the choice is a finished edit.
  void GenreChosen(int index);
  // A box was left or Enter pressed in it: what was typed since becomes one undo step.
  void FieldLeft();
  void RefreshFromDocument();
  void RefreshFigures();
  // Shows the header's song number and BPM in their boxes again; the header is not touched.
  void WriteSongNumberAndBpm();

  // --- the settings page ---
  // Level choice 1011..1013; false when it already was the current level (nothing happens).
  bool ChooseLevel(int id);
  // Line-spacing choice: 1018..1025 (factor id - 1017), or "1/2" and "1/4"; false when unchanged.
  bool ChooseLineSpacing(int id);
  const std::string& SongImageText() const { return m_songImageText; }
  const std::string& SmallImageText() const { return m_smallImageText; }
  void SetSongImageText(std::string text);
  void SetSmallImageText(std::string text);
  // The document made another level current by itself (undo of a step of that level).
  void LevelChangedByDocument();

  // ChartPagesPort: what a chart load or save touches.
  void ResetSettingsPage() override;
  void MarkSongImagePresent() override { SetSongImageText(IMAGE_PRESENT_CAPTION); }
  void MarkSmallImagePresent() override { SetSmallImageText(IMAGE_PRESENT_CAPTION); }
  void InfoFormChanged() override;
  void RedrawChartView() override;

 private:
  void StopIfPlaying();
  void SettingsChanged();

  CBeatDeskDoc& m_doc;
  EditorState& m_editor;
  InfoForm m_form;
  InfoPagesListener* m_listener = nullptr;
  std::function<void()> m_stop;
  std::string m_songImageText = SONG_IMAGE_CAPTION;
  std::string m_smallImageText = SMALL_IMAGE_CAPTION;
};
