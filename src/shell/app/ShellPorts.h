#pragma once
// What the command layer asks of the windows around it. The Qt editor implements these with
// dialogs, the status bar and the chart view widget; the tests implement them with scripts and
// recorders. Texts are UTF-8; paths are UTF-8 file names.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One open- or save-file dialog. The filter is written as "description|patterns|...|"; the
// default extension is appended to a typed name that has none.
struct FileDialogRequest {
  std::string filter;
  std::string defaultExtension;
  std::string initialName;  // a name, a pattern such as "*.tvn", or empty
  bool promptOverwrite = false;
  std::string title;  // the dialog's caption; empty: the platform's own ("Open", "Save As")
};

class FileDialogPort {
 public:
  virtual ~FileDialogPort() = default;
  // The chosen file, or nothing when the user cancelled.
  virtual std::optional<std::string> AskOpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> AskSaveFile(const FileDialogRequest& request) = 0;
  // An open dialog where several files may be chosen; none when the user cancelled. A port that
  // offers one file at a time answers with that one.
  virtual std::vector<std::string> AskOpenFiles(const FileDialogRequest& request) {
    std::optional<std::string> one = AskOpenFile(request);
    return one ? std::vector<std::string>{*one} : std::vector<std::string>{};
  }
  // The system's folder browser with a title line; nothing when cancelled.
  virtual std::optional<std::string> AskFolder(const std::string& title) = 0;
};

// The status bar: pane 0 holds passing messages, pane 1 the status text.
class StatusLinePort {
 public:
  virtual ~StatusLinePort() = default;
  virtual void SetStatusMessage(const std::string& text) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
};

// What the document's commands ask of the chart view beyond the drawing passes the document
// itself calls (ChartViewPort). Every method has a harmless default, so the command layer works
// before a view exists.
class ChartViewControl {
 public:
  virtual ~ChartViewControl() = default;
  // Pixel position of the client area's bottom edge in the chart.
  virtual int ViewPosition() const { return 0; }
  // Remembers the scroll position, then shows the chart start (play from the start).
  virtual void ScrollToChartStart() {}
  // Remembers the scroll position without moving (play from the current position).
  virtual void RememberScroll() {}
  // Back to the remembered position (stop).
  virtual void RestoreScroll() {}
  // Forgets the selection's anchor and corner.
  virtual void ClearSelectionFields() {}
  virtual void RemoveBlockSprites() {}
  // The selection state becomes "nothing selected".
  virtual void SetSelectionNone() {}
  // Drops the view's note sprites; the next placement makes them afresh.
  virtual void ReleaseNoteSprites() {}
  // A chart was made or read: the view shows its start (cell 0, the first columns).
  virtual void ShowChartStart() {}
};

// The progress of work on the files of a folder: a window with the file being worked on and a
// Cancel button. The defaults show nothing and never cancel, so the batches run without one.
class ProgressPort {
 public:
  virtual ~ProgressPort() = default;
  // The work starts: `title` names it, `total` files lie ahead.
  virtual void Begin(const std::string& /*title*/, size_t /*total*/) {}
  // File `index` (from 0) is next; false when the user has cancelled, and the file is then left
  // alone. The window stays responsive between files.
  virtual bool Step(size_t /*index*/, const std::string& /*fileName*/) { return true; }
  // The work is over (done or cancelled): the window goes.
  virtual void End() {}
};

// The difficulty dialog: shows the 18 measures of a rating; true for OK.
struct DifficultyRating;
class DifficultyDialogPort {
 public:
  virtual ~DifficultyDialogPort() = default;
  virtual bool ShowDifficulty(const DifficultyRating& rating) = 0;
};
