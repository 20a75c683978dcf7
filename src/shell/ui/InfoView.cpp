/*
 * Builds the information pane's two pages and the tab view that holds them. The information page
 * keeps one line edit per box id and maps each id to an InfoForm text, converting between the
 * chart's CP949 bytes and Unicode. User edits go to InfoPages through FormEdited and FieldLeft.
 * The settings page gives each radio button a command id and shows the document's state again
 * after each command. The tab view registers itself as the listener of InfoPages, refreshes a page
 * when its callback comes, and filters mouse moves on all of its children.
 */
#include "InfoView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>
#include <optional>

#include "CBeatDeskDoc.h"
#include "CommandIds.h"
#include "TextCodec.h"
#include "Translation.h"

namespace {
// Box ids of the information page.
enum : int {
  // These ids are the keys of m_boxes and pick the form text in FormField and the header field in
  // TypedField.
  BOX_TITLE = 1001,
  BOX_ARTIST = 1002,
  BOX_EDITOR = 1003,
  BOX_LEVEL = 1004,
  BOX_BPM = 1005,
  BOX_NOTES = 1006,
  BOX_CELLS = 1007,
  BOX_ID = 1009,
  BOX_VERSION = 1010,
  BOX_TVN_VERSION = 1011,
};

// Eleven boxes in eight rows have to fit the 220-pixel pane under its tabs.
constexpr int BOX_HEIGHT = 20;

// Refuses an edit that would make the text longer in CP949 than the header keeps: typing stops
// at the limit and a paste that does not fit is not taken, instead of being cut at save.
class Cp949LimitValidator : public QValidator {
 public:
  Cp949LimitValidator(size_t maxBytes, QObject* parent) : QValidator(parent), m_maxBytes(maxBytes) {}
  // The text is measured as CP949 bytes after UTF-8 conversion; Invalid makes the line edit refuse
  // the change, so the box keeps its previous text.
  State validate(QString& input, int&) const override {
    return FitsCp949(input.toStdString(), m_maxBytes) ? Acceptable : Invalid;
  }

 private:
  size_t m_maxBytes;
};

size_t TextLimit(int id) {
  // Zero for every other box, which AddBox takes as no byte limit.
  return id == BOX_TITLE ? TITLE_BYTES : id == BOX_ARTIST ? ARTIST_BYTES : id == BOX_EDITOR ? EDITOR_BYTES : 0;
}

QString FromChart(const std::string& bytes) { return QString::fromStdString(Cp949ToUtf8(bytes)); }
std::string ToChart(const QString& text) { return Utf8ToCp949(text.toStdString()); }

// ShowForm dereferences this for every box in m_boxes, so each id given to AddBox needs a case
// here; level, note count and cell count appear here but not in TypedField, so they are shown and
// never typed.
std::string* FormField(InfoForm& f, int id) {
  switch (id) {
    case BOX_TITLE:
      return &f.title;
    case BOX_ARTIST:
      return &f.artist;
    case BOX_EDITOR:
      return &f.editor;
    case BOX_LEVEL:
      return &f.levelNumber;
    case BOX_BPM:
      return &f.bpm;
    case BOX_NOTES:
      return &f.noteCount;
    case BOX_CELLS:
      return &f.lastCell;
    case BOX_ID:
      return &f.songId;
    case BOX_VERSION:
      return &f.formatVersion;
    case BOX_TVN_VERSION:
      return &f.fileVersion;
    default:
      return nullptr;
  }
}
// The header field a box edits (none for the boxes that only show figures).
std::optional<InfoField> TypedField(int id) {
  switch (id) {
    case BOX_TITLE:
      return InfoField::Title;
    case BOX_ARTIST:
      return InfoField::Artist;
    case BOX_EDITOR:
      return InfoField::Editor;
    case BOX_BPM:
      return InfoField::Bpm;
    case BOX_ID:
      return InfoField::SongId;
    case BOX_VERSION:
      return InfoField::FormatVersion;
    case BOX_TVN_VERSION:
      return InfoField::FileVersion;
    default:
      return std::nullopt;
  }
}
}  // namespace

CNoteInfo::CNoteInfo(InfoPages& pages, QWidget* parent)
    : QWidget(parent), m_pages(pages), m_genre(new QComboBox(this)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 3, 4, 3);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(1);
  auto label = [this](const char* text) { return new QLabel(UiText("Dialog", text), this); };
  // Title, artist and editor take a whole row each; the numbers share rows two by two.
  int row = 0;
  // Each of these boxes spans columns 1 to 3 on its own row.
  for (auto [id, text] : {std::pair{BOX_TITLE, "Title"}, {BOX_ARTIST, "Artist"}, {BOX_EDITOR, "Editor"}}) {
    grid->addWidget(label(text), row, 0);
    grid->addWidget(AddBox(id, false, false), row++, 1, 1, 3);
  }
  for (const char* name : GENRE_NAMES) m_genre->addItem(UiText("Dialog", name));
  m_genre->setFixedHeight(BOX_HEIGHT);
  // No genre is selected until ShowForm sets one from the form.
  m_genre->setCurrentIndex(-1);
  // activated fires only on the user's choice, so ShowForm's setCurrentIndex does not call
  // GenreChosen.
  connect(m_genre, &QComboBox::activated, this, [this](int index) { m_pages.GenreChosen(index); });
  grid->addWidget(label("장르"), row, 0);
  grid->addWidget(m_genre, row++, 1, 1, 3);
  const struct {
    int id;
    const char* text;
    bool readOnly, digits;
  } pairs[] = {{BOX_ID, "ID", false, true},
               {BOX_BPM, "BPM", false, false},
               {BOX_LEVEL, "난이도", true, true},
               {BOX_NOTES, "총 노트 수", true, true},
               {BOX_CELLS, "총 Cell 수", true, true},
               {BOX_VERSION, "버젼", false, false},
               {BOX_TVN_VERSION, "TVN 버젼", false, true}};
  // Two label and box pairs per row: ID and BPM on row 5, level and notes on 6, cells and version
  // on 7, and the TVN version alone on 7's next pair spot... no: seven pairs leave the last one
  // alone on row 8? Traced: rows 0–2 are text, 3 is genre, so pairs fill rows 4–7 and the last row
  // holds only the TVN version.
  int column = 0;
  for (const auto& p : pairs) {
    grid->addWidget(label(p.text), row, column);
    grid->addWidget(AddBox(p.id, p.readOnly, p.digits), row, column + 1);
    column += 2;
    if (column == 4) {
      column = 0;
      ++row;
    }
  }
  // Seven pairs is odd, so row still names the last filled row; the stretch row below it keeps the
  // boxes packed at the top.
  grid->setRowStretch(row + 1, 1);
  ShowForm();
}

QLineEdit* CNoteInfo::AddBox(int id, bool readOnly, bool digitsOnly) {
  auto* box = new QLineEdit(this);
  box->setFixedHeight(BOX_HEIGHT);
  box->setReadOnly(readOnly);
  // Only title, artist and editor get a byte limit; they are not digit boxes, so the second
  // setValidator never replaces it.
  if (const size_t limit = TextLimit(id)) box->setValidator(new Cp949LimitValidator(limit, box));
  if (digitsOnly && !readOnly)
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(id == BOX_ID ? "-?[0-9]*" : "[0-9.]*"), box));
  // textEdited fires only for the user's edits, not for ShowForm's setText, so showing the form
  // never feeds back into FormEdited.
  connect(box, &QLineEdit::textEdited, this, [this, id](const QString& text) { Edited(id, text); });
  // Leaving the box or pressing Enter ends the field's edit: one undo step per field edit.
  if (!readOnly) connect(box, &QLineEdit::editingFinished, this, [this] { m_pages.FieldLeft(); });
  m_boxes[id] = box;
  return box;
}

QLineEdit* CNoteInfo::Box(int id) const {
  auto it = m_boxes.find(id);
  return it == m_boxes.end() ? nullptr : it->second;
}

void CNoteInfo::Edited(int id, const QString& text) {
  // Boxes with no header field (level, notes, cells) are read-only, so their edits are ignored.
  if (const std::optional<InfoField> field = TypedField(id)) m_pages.FormEdited(*field, ToChart(text));
}

void CNoteInfo::ShowForm() {
  InfoForm& form = m_pages.Form();
  for (auto& [id, box] : m_boxes) {
    const QString text = FromChart(*FormField(form, id));
    // A box whose text already matches is left alone, so the box being typed in keeps its cursor.
    if (box->text() != text) box->setText(text);
  }
  // A genre outside 0 to GENRE_COUNT-1 shows as no selection.
  m_genre->setCurrentIndex(form.genre >= 0 && form.genre < GENRE_COUNT ? form.genre : -1);
}

CNoteSet::CNoteSet(InfoPages& pages, const CBeatDeskDoc& doc, std::function<void(int)> command,
                   QWidget* parent)
    : QWidget(parent),
      m_pages(pages),
      m_doc(doc),
      m_levels(new QButtonGroup(this)),
      m_spacings(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* levelBox = new QGroupBox(UiText("Dialog", "난이도"), this);
  auto* levelRow = new QHBoxLayout(levelBox);
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    auto* radio = new QRadioButton(QString::fromUtf8(LEVEL_NAMES[level]), levelBox);
    // The id is PAGE_LEVEL_EASY plus the level, the same sum ShowSettings uses to find the
    // document's level.
    m_levels->addButton(radio, Cmd::PAGE_LEVEL_EASY + level);
    levelRow->addWidget(radio);
  }
  auto* spacingBox = new QGroupBox(UiText("Dialog", "선 간격 설정"), this);
  auto* spacingGrid = new QGridLayout(spacingBox);
  for (int s = 1; s <= 8; ++s) {
    auto* radio = new QRadioButton(QStringLiteral("%1X").arg(s), spacingBox);
    m_spacings->addButton(radio, Cmd::PAGE_SPACING_1X - 1 + s);
    // Two rows of four: s = 5 goes to row 1, column 0.
    spacingGrid->addWidget(radio, (s - 1) / 4, (s - 1) % 4);
  }
  // The spacings below 1X, on a row of their own under them.
  for (int step = 0; step >= EditorState::MIN_SPACING_STEP; --step) {
    // The label is 2 << -step: step 0 shows "1/2" and step -1 shows "1/4"; each sits on row 2 at
    // column -step.
    auto* radio = new QRadioButton(QStringLiteral("1/%1").arg(2 << -step), spacingBox);
    m_spacings->addButton(radio, Cmd::SpacingPageId(step));
    spacingGrid->addWidget(radio, 2, -step);
  }
  // A click is the page's command; the radio buttons then show the document's state again.
  connect(m_levels, &QButtonGroup::idClicked, this, [this, command](int id) {
    // ShowSettings reads the document again after the command, so a click shows what the document
    // holds, not what was clicked.
    command(id);
    ShowSettings();
  });
  connect(m_spacings, &QButtonGroup::idClicked, this, [this, command](int id) {
    command(id);
    ShowSettings();
  });
  m_songImage = new QPushButton(this);
  m_smallImage = new QPushButton(this);
  connect(m_songImage, &QPushButton::clicked, this, [command] { command(Cmd::PAGE_SONG_IMAGE); });
  connect(m_smallImage, &QPushButton::clicked, this, [command] { command(Cmd::PAGE_SMALL_IMAGE); });
  auto* images = new QHBoxLayout;
  images->addWidget(m_songImage);
  images->addWidget(m_smallImage);
  layout->addWidget(levelBox);
  layout->addWidget(spacingBox);
  layout->addLayout(images);
  layout->addStretch(1);
  ShowSettings();
}

void CNoteSet::ShowSettings() {
  // When no button has the looked-up id nothing is checked; the groups are exclusive by default,
  // so checking one button clears the others.
  if (QAbstractButton* b = m_levels->button(Cmd::PAGE_LEVEL_EASY + m_doc.m_nLevel)) b->setChecked(true);
  if (QAbstractButton* b = m_spacings->button(Cmd::SpacingPageId(m_pages.Editor().SpacingStep())))
    b->setChecked(true);
  m_songImage->setText(UiText("Dialog", m_pages.SongImageText()));
  m_smallImage->setText(UiText("Dialog", m_pages.SmallImageText()));
}

namespace {
// With widgetResizable the page follows the area's size and scrolls only when the area is smaller
// than the page needs.
QScrollArea* Scrolled(QWidget* page) {
  auto* area = new QScrollArea;
  area->setWidget(page);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  return area;
}
}  // namespace

CInfoView::CInfoView(InfoPages& pages, const CBeatDeskDoc& doc, std::function<void(int)> command,
                     std::function<void()> idleStep, QWidget* parent)
    : QTabWidget(parent), m_pages(pages), m_doc(doc), m_idleStep(std::move(idleStep)) {
  m_info = new CNoteInfo(pages, this);
  m_settings = new CNoteSet(pages, doc, std::move(command), this);
  addTab(Scrolled(m_info), UiText("Dialog", "기본 정보"));
  addTab(Scrolled(m_settings), UiText("Dialog", "설정"));
  setDocumentMode(true);
  // The destructor clears this listener, so InfoPages cannot call a view that is gone.
  pages.SetListener(this);
  // Mouse moves over any child of the pane.
  setMouseTracking(true);
  // This covers the widgets that exist once both pages are built; mouse tracking makes moves
  // arrive with no button held.
  for (QWidget* w : findChildren<QWidget*>()) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
}

CInfoView::~CInfoView() { m_pages.SetListener(nullptr); }

// While playing, each move runs one idle step. While stopped, the pane takes the focus only when
// the focus is outside it, so moving over the boxes does not pull the focus out of the box being
// typed in. The base filter's result is returned, so the event still reaches the child.
bool CInfoView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    if (m_pages.Editor().IsPlaying()) {
      if (m_idleStep) m_idleStep();
    } else if (!isAncestorOf(QApplication::focusWidget())) {
      setFocus(Qt::MouseFocusReason);
    }
  }
  return QTabWidget::eventFilter(watched, event);
}

// InfoPages calls these two when the form or the settings change under the pages.
void CInfoView::FormChanged() { m_info->ShowForm(); }

void CInfoView::SettingsChanged() { m_settings->ShowSettings(); }
