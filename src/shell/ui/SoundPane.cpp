#include "SoundPane.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>

#include <iostream>

#include "AudioOutput.h"
#include "ShellPorts.h"
#include "TextCodec.h"
#include "Translation.h"

namespace {
const char* const BUTTON_TEXTS[4] = {"듣기", "정지", "삭제", "등록"};
// Button x positions: the pages' dialog-unit places (2, 25, 55, 78) at 1.5 pixels a unit.
const int BUTTON_X[4] = {3, 37, 82, 117};

const FileDialogRequest W_FILTER{"Wave Files (*.wav)|*.wav||", "wav", "", false};
const FileDialogRequest W_FILTER_DOUBLE_CLICK{"Wav Files (*.wav)|*.wav||", "wav", "", false};
const FileDialogRequest M_FILTER{"Ogg Files (*.ogg)|*.ogg|Mp3 Files(*.mp3)|*.mp3|All Files(*.*)|*.*||", "ogg",
                                 "", false};
}  // namespace

SamplePage::SamplePage(SampleCatalogues& samples, int page, FileDialogPort& dialogs,
                       const SamplePaneHooks& hooks, QWidget* parent)
    : QWidget(parent),
      m_samples(samples),
      m_page(page),
      m_dialogs(dialogs),
      m_hooks(hooks),
      m_list(new QListWidget(this)) {
  const SampleCatalogue& cat = page == SampleCatalogues::M_PAGE ? samples.Compressed() : samples.Wav();
  for (int slot = 0; slot < SampleCatalogue::SLOTS; ++slot)
    m_list->addItem(QString::fromStdString(Cp949ToUtf8(cat.Row(slot))));
  m_list->setCurrentRow(cat.Selected());
  m_list->setUniformItemSizes(true);
  for (int k = 0; k < 4; ++k) {
    m_buttons[k] = new QPushButton(UiText("Dialog", BUTTON_TEXTS[k]), this);
    m_buttons[k]->setFlat(true);
  }
  connect(m_buttons[0], &QPushButton::clicked, this, [this] { m_samples.Listen(m_page); });
  connect(m_buttons[1], &QPushButton::clicked, this, [this] { m_samples.StopListening(m_page); });
  connect(m_buttons[2], &QPushButton::clicked, this, [this] { m_samples.DeleteSelected(m_page); });
  connect(m_buttons[3], &QPushButton::clicked, this, [this] { Register(false); });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { Register(true); });
  // A row the user picks: the W page listens to it, the M page only selects it.
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) m_samples.SelectRow(m_page, row);
  });
  setMouseTracking(true);
  for (QWidget* w : findChildren<QWidget*>()) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  m_list->viewport()->setMouseTracking(true);
  m_list->viewport()->installEventFilter(this);
}

void SamplePage::ShowRow(int slot) {
  const SampleCatalogue& cat = m_page == SampleCatalogues::M_PAGE ? m_samples.Compressed() : m_samples.Wav();
  if (QListWidgetItem* item = m_list->item(slot))
    item->setText(QString::fromStdString(Cp949ToUtf8(cat.Row(slot))));
}

void SamplePage::ShowSelection(int slot) {
  const QSignalBlocker block(m_list);
  m_list->setCurrentRow(slot);
}

void SamplePage::Register(bool fromDoubleClick) {
  const QString folder = QDir::currentPath();
  if (m_hooks.playing && m_hooks.playing() && m_hooks.stop) m_hooks.stop();
  const FileDialogRequest& request =
      m_page == SampleCatalogues::M_PAGE ? M_FILTER : (fromDoubleClick ? W_FILTER_DOUBLE_CLICK : W_FILTER);
  const auto path = m_dialogs.AskOpenFile(request);
  if (!path) return;
  const int slot = m_list->currentRow() < 0 ? 0 : m_list->currentRow();
  if (m_page == SampleCatalogues::M_PAGE)
    m_samples.RegisterCompressed(slot, *path);
  else
    m_samples.RegisterWav(slot, *path);
  QDir::setCurrent(folder);
}

int SamplePage::ButtonWidth(int k) const {
  // The text with the room a push button keeps around it, and never narrower than the width
  // the Korean texts were laid out for: the English ones are wider.
  const QPushButton* b = m_buttons[k];
  const QStyle* s = b->style();
  const int frame = s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
  const int room = b->fontMetrics().horizontalAdvance(b->text()) +
                   s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) + 2 * frame;
  return std::max(BUTTON_WIDTH, room);
}

void SamplePage::resizeEvent(QResizeEvent*) {
  // The buttons sit at their x with their tops at (height - button height - 7), each as wide as
  // its text needs; one pushed right by a wider neighbour keeps the gap the two had. The list
  // keeps its top and stretches down to (height - button height - 14).
  const int h = height();
  int right = 0;
  for (int k = 0; k < 4; ++k) {
    const int gap = k == 0 ? 0 : BUTTON_X[k] - (BUTTON_X[k - 1] + BUTTON_WIDTH);
    const int x = std::max(BUTTON_X[k], right + gap);
    const int w = ButtonWidth(k);
    m_buttons[k]->setGeometry(x, h - BUTTON_HEIGHT - 7, w, BUTTON_HEIGHT);
    right = x + w;
  }
  m_list->setGeometry(3, 8, std::max(10, width() - 6), std::max(10, h - BUTTON_HEIGHT - 14 - 8));
}

bool SamplePage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    if (m_hooks.playing && m_hooks.playing()) {
      if (m_hooks.idleStep) m_hooks.idleStep();
    } else if (QApplication::focusWidget() != m_list && QApplication::focusWidget() != window()) {
      m_list->setFocus(Qt::MouseFocusReason);
    }
  }
  return QWidget::eventFilter(watched, event);
}

CSoundView::CSoundView(SampleCatalogues& samples, FileDialogPort& dialogs, const SamplePaneHooks& hooks,
                       QWidget* parent)
    : QTabWidget(parent), m_samples(samples) {
  m_pages[0] = new SamplePage(samples, SampleCatalogues::WAV_PAGE, dialogs, hooks, this);
  m_pages[1] = new SamplePage(samples, SampleCatalogues::M_PAGE, dialogs, hooks, this);
  addTab(m_pages[0], QStringLiteral("WAV"));
  addTab(m_pages[1], QStringLiteral("OGG"));
  setDocumentMode(true);
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    if (index >= 0 && index != m_samples.ActiveSamplePage()) m_samples.ShowSamplePage(index);
  });
  // What a registration converted or why it refused a file goes to the window's status line
  // (the message box of a refusal only says that the file failed).
  m_samples.Bank().SetNoticeHandler([this](const std::string& text) {
    auto* frame = qobject_cast<QMainWindow*>(window());
    if (!frame) return;
    if (text.empty())
      frame->statusBar()->clearMessage();
    else
      frame->statusBar()->showMessage(QString::fromStdString(text));
  });
  ApplyAudioSettings();
}

CSoundView::~CSoundView() { m_samples.Bank().SetNoticeHandler({}); }

void CSoundView::ApplyAudioSettings() { FollowAudioSettings(m_samples.Bank().Backend(), std::cout); }

void CSoundView::RowChanged(int page, int slot) { m_pages[page == SampleCatalogues::M_PAGE]->ShowRow(slot); }

void CSoundView::SelectionChanged(int page, int slot) {
  m_pages[page == SampleCatalogues::M_PAGE]->ShowSelection(slot);
}

void CSoundView::PageShown(int page) {
  const QSignalBlocker block(this);
  setCurrentIndex(page == SampleCatalogues::M_PAGE ? 1 : 0);
}
