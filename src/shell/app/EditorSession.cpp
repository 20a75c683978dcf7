/*
 * Builds the editor's non-window parts around one document and keeps them in step with it. The
 * constructor makes the document the session's observer, sample selection, value prompter and
 * editor-state holder, lets the pages stop playback through the command layer, and then resets the
 * pages and marks the first chart clean. The destructor detaches the catalogues' view and the
 * document observer. Catalogue row, selection and page events reach the sample pane only while one
 * is set.
 */
#include "EditorSession.h"

// Members are built in declaration order: m_editor comes first, so it exists before the pages and
// commands keep references to it, and m_commands comes last, after every part it is handed.
EditorSession::EditorSession(SessionPorts ports, SampleBank& bank)
    : m_doc(std::make_unique<CBeatDeskDoc>()),
      m_samples(bank, ports.prompter),
      m_library(m_samples, ports.prompter),
      m_pages(*m_doc, m_editor),
      m_commands(CommandContext{*m_doc, m_editor, ports.prompter, ports.dialogs, ports.status, m_samples,
                                m_library, m_pages, ports.difficulty}) {
  m_doc->CreateFirstDocument();
  m_doc->AddObserver(this);
  m_doc->SetValuePrompter(&ports.values);
  m_doc->SetSampleSelection(this);
  m_doc->SetEditorState(&m_editor);
  m_samples.SetView(this);
  m_pages.SetStopCommand([this] { m_commands.Stop(); });
  m_pages.ResetPages();
  m_pages.WriteSongNumberAndBpm();
  m_commands.UpdateStatusText();
  // The empty chart of the start is what the user has "opened": nothing to save yet.
  m_doc->MarkClean(m_samples.Revision());
}

EditorSession::~EditorSession() {
  m_samples.SetView(nullptr);
  m_doc->RemoveObserver(this);
}

// A header step made, undone or redone: the information page shows the header as it now is.
void EditorSession::ChartChanged(const ChartChange& change) {
  if (change.Has(ChartChange::HEADER)) m_pages.RefreshFromDocument();
}

void EditorSession::NoteFiguresChanged() {
  m_pages.RefreshFigures();
  m_commands.UpdateStatusText();
}

void EditorSession::CurrentLevelChanged(int) {
  m_pages.LevelChangedByDocument();
  m_commands.UpdateStatusText();
}

void EditorSession::RowChanged(int page, int slot) {
  if (m_catalogueView) m_catalogueView->RowChanged(page, slot);
}

void EditorSession::SelectionChanged(int page, int slot) {
  if (m_catalogueView) m_catalogueView->SelectionChanged(page, slot);
}

void EditorSession::PageShown(int page) {
  if (m_catalogueView) m_catalogueView->PageShown(page);
}

void EditorSession::CapacityChanged() {
  m_commands.UpdateStatusText();
  if (m_catalogueView) m_catalogueView->CapacityChanged();
  if (m_changeHook) m_changeHook();
}
