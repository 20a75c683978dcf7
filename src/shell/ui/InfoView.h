#pragma once
// The information pane: a sheet with the chart information page (CNoteInfo) and the settings
// page (CNoteSet), both showing the InfoPages logic of the session.

#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <map>

#include "InfoPages.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

// "기본 정보": the header's fields as the user types them. The boxes show and edit the form's
// CP949 texts as Unicode.
class CNoteInfo : public QWidget {
  Q_OBJECT
 public:
  CNoteInfo(InfoPages& pages, QWidget* parent);
  // Shows the form again (the form changed under the page).
  void ShowForm();
  QLineEdit* Box(int id) const;
  QComboBox* Genre() const { return m_genre; }

 private:
  QLineEdit* AddBox(int id, bool readOnly, bool digitsOnly);
  void Edited(int id, const QString& text);

  InfoPages& m_pages;
  std::map<int, QLineEdit*> m_boxes;
  QComboBox* m_genre;
};

// "설정": the level and line-spacing choices and the two image buttons. The radio buttons show
// the document's level and spacing; a click is the page's command, as are the keys 1, 2, 3, 0,
// -, = and \ of the main window.
class CNoteSet : public QWidget {
  Q_OBJECT
 public:
  // `command` runs a page command (level and spacing choices, the image buttons).
  CNoteSet(InfoPages& pages, const CBeatDeskDoc& doc, std::function<void(int)> command, QWidget* parent);
  void ShowSettings();
  QPushButton* SongImageButton() const { return m_songImage; }
  QPushButton* SmallImageButton() const { return m_smallImage; }
  QButtonGroup* Levels() const { return m_levels; }
  QButtonGroup* Spacings() const { return m_spacings; }

 private:
  InfoPages& m_pages;
  const CBeatDeskDoc& m_doc;
  QButtonGroup* m_levels;
  QButtonGroup* m_spacings;
  QPushButton* m_songImage;
  QPushButton* m_smallImage;
};

// The pane: the sheet fills it whatever its size. A mouse move over it keeps playback running
// (one idle step) or, while stopped, takes the keyboard focus.
class CInfoView : public QTabWidget, private InfoPagesListener {
  Q_OBJECT
 public:
  CInfoView(InfoPages& pages, const CBeatDeskDoc& doc, std::function<void(int)> command,
            std::function<void()> idleStep, QWidget* parent);
  ~CInfoView() override;
  CNoteInfo* InfoPage() const { return m_info; }
  CNoteSet* SettingsPage() const { return m_settings; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormChanged() override;
  void SettingsChanged() override;

  InfoPages& m_pages;
  const CBeatDeskDoc& m_doc;
  std::function<void()> m_idleStep;
  CNoteInfo* m_info;
  CNoteSet* m_settings;
};
