#pragma once
// The sample pane: the "WAV" page (CWaveInfo) and the "OGG" page (CMp3Info) over the catalogue
// model. Each page is a list of its 1000 slots and the buttons listen, stop, delete and
// register; the lists only show the model and forward the user's acts to it.

#include <QTabWidget>
#include <QWidget>
#include <functional>

#include "SampleCatalogues.h"

class QListWidget;
class QPushButton;
class FileDialogPort;

struct SamplePaneHooks {
  std::function<bool()> playing;   // the chart plays
  std::function<void()> stop;      // the stop command
  std::function<void()> idleStep;  // one idle pass while playing
};

class SamplePage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int BUTTON_WIDTH = 32, BUTTON_HEIGHT = 24;

  SamplePage(SampleCatalogues& samples, int page, FileDialogPort& dialogs, const SamplePaneHooks& hooks,
             QWidget* parent);
  QListWidget* List() const { return m_list; }
  QPushButton* Button(int k) const { return m_buttons[k]; }  // listen, stop, delete, register
  void ShowRow(int slot);
  void ShowSelection(int slot);
  // The register dialog: the page's filter (or the second W filter after a double click).
  void Register(bool fromDoubleClick);

 protected:
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A button's width: its text whole, in the language shown.
  int ButtonWidth(int k) const;
  SampleCatalogues& m_samples;
  const int m_page;
  FileDialogPort& m_dialogs;
  SamplePaneHooks m_hooks;
  QListWidget* m_list;
  QPushButton* m_buttons[4];
};

class CSoundView : public QTabWidget, public CatalogueView {
  Q_OBJECT
 public:
  CSoundView(SampleCatalogues& samples, FileDialogPort& dialogs, const SamplePaneHooks& hooks,
             QWidget* parent);
  ~CSoundView() override;
  SamplePage* Page(int page) const { return m_pages[page]; }

  // CatalogueView
  void RowChanged(int page, int slot) override;
  void SelectionChanged(int page, int slot) override;
  void PageShown(int page) override;

 public slots:
  // Opens the sound output again when the settings chose another device or buffer size, keeping
  // every loaded sample (the window calls it after the preferences change).
  void ApplyAudioSettings();

 private:
  SampleCatalogues& m_samples;
  SamplePage* m_pages[2];
};
