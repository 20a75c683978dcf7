#pragma once
// Everything of the editor that is not a window: the document, the editor's settings, the
// sample catalogues over the
// sample bank, the sound library, the information pages and the command layer, wired together.
// The Qt main frame makes one and gives it its dialogs and status bar; tests make one with
// scripted ports and a recording audio back-end and drive the very same commands.
//
// The session also keeps the status line and the information page in step with the chart: it
// hears the document's figure changes and the catalogues' capacity changes.

#include <functional>
#include <memory>

#include "CBeatDeskDoc.h"
#include "DocumentCommands.h"
#include "InfoPages.h"
#include "SampleCatalogues.h"
#include "SoundLibrary.h"

class Prompter;
class ValuePrompter;

struct SessionPorts {
  Prompter& prompter;
  FileDialogPort& dialogs;
  StatusLinePort& status;
  ValuePrompter& values;
  DifficultyDialogPort& difficulty;
};

class EditorSession : private ChartObserver, private CatalogueView, private SampleSelection {
 public:
  // The bank must outlive the session. The document's first-document step runs here; the
  // information pages are reset as on their first show.
  EditorSession(SessionPorts ports, SampleBank& bank);
  ~EditorSession() override;
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  CBeatDeskDoc& Doc() { return *m_doc; }
  EditorState& Editor() { return m_editor; }
  SampleCatalogues& Samples() { return m_samples; }
  SoundLibrary& Library() { return m_library; }
  InfoPages& Pages() { return m_pages; }
  DocumentCommands& Commands() { return m_commands; }

  // The sample pane's lists hear of row, selection and page changes through this (capacity
  // changes go to the status line first).
  void SetCatalogueView(CatalogueView* view) { m_catalogueView = view; }
  // Called after the samples changed (a registration, a deletion, a library loaded): whatever
  // shows the modified state looks again.
  void SetChangeHook(std::function<void()> hook) { m_changeHook = std::move(hook); }

 private:
  // ChartObserver
  void ChartChanged(const ChartChange& change) override;
  void NoteFiguresChanged() override;
  void CurrentLevelChanged(int level) override;
  // CatalogueView
  void RowChanged(int page, int slot) override;
  void SelectionChanged(int page, int slot) override;
  void PageShown(int page) override;
  void CapacityChanged() override;
  // SampleSelection
  int SelectedSlot() const override { return m_samples.SelectedSlot(); }
  int ActiveSamplePage() const override { return m_samples.ActiveSamplePage(); }

  EditorState m_editor;
  std::unique_ptr<CBeatDeskDoc> m_doc;
  SampleCatalogues m_samples;
  SoundLibrary m_library;
  InfoPages m_pages;
  DocumentCommands m_commands;
  CatalogueView* m_catalogueView = nullptr;
  std::function<void()> m_changeHook;
};
