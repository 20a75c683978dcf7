// The main frame's construction and destruction: engine objects, bars, status bar and panes.

#include "MainFrame.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <iostream>

#include "CatalogueSampleList.h"
#include "ChartTools.h"
#include "ChartWidget.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "DensityStrip.h"
#include "DifficultyDialog.h"
#include "EditorSession.h"
#include "EngineSingletons.h"
#include "ImageSetCache.h"
#include "FrameRecovery.h"
#include "ImportDialogs.h"
#include "InfoView.h"
#include "PlayMarks.h"
#include "PlaybackEngine.h"
#include "PassageLoop.h"
#include "QtPorts.h"
#include "AudioOutput.h"
#include "SoundPane.h"
#include "ValueDialogs.h"
#include "Translation.h"

namespace {
// A box of a dialog bar: when its list closes, accepted or cancelled, the chart view takes the
// keyboard focus again.
class FocusReturningBox : public QComboBox {
 public:
  FocusReturningBox(std::function<void()> closed, QWidget* parent)
      : QComboBox(parent), m_closed(std::move(closed)) {}
  void hidePopup() override {
    QComboBox::hidePopup();
    if (m_closed) m_closed();
  }

 private:
  std::function<void()> m_closed;
};

QStringList GridItems(bool aux) {
  QStringList items = {"1/16", "1/32", "1/8", "1/4", "1/24", "1/12", "1/6", "1/3"};
  if (aux)
    items << "NONE"
          << "1/192";
  else
    items << "FREE";
  return items;
}

QStringList NumberItems(int from, int to) {
  QStringList items;
  const int step = from < to ? 1 : -1;
  for (int v = from; v != to + step; v += step) items << QString::number(v);
  return items;
}
}  // namespace

CMainFrame::CMainFrame(FramePorts ports, RecentFiles* recent) : m_ports(ports), m_recent(recent) {
  m_engine = std::make_unique<EngineSingletons>();
  // The window grows as the user likes; the panes' fixed parts need the first size. On a
  // high-density screen at a large scale that size can exceed the screen: then the screen bounds it.
  QSize least(INITIAL_WIDTH, INITIAL_HEIGHT);
  if (const QScreen* shown = screen(); shown && shown->devicePixelRatio() > 1.0)
    least = least.boundedTo(shown->availableGeometry().size());
  resize(least);
  setMinimumSize(least);
  setAcceptDrops(true);
  if (!m_ports.prompter) m_ports.prompter = (m_ownPrompter = std::make_unique<QtPrompter>(this)).get();
  if (!m_ports.dialogs) m_ports.dialogs = (m_ownDialogs = std::make_unique<QtFileDialogs>(this)).get();
  if (!m_ports.values) m_ports.values = (m_ownValues = std::make_unique<QtValuePrompter>(this)).get();
  if (!m_ports.difficulty)
    m_ports.difficulty = (m_ownDifficulty = std::make_unique<QtDifficultyDialog>(this)).get();

  CreateActions();
  CreateMenus();
  CreateToolBars();
  CreateDialogBars();
  CreateStatusBar();

  // The sample bank after the bars; without a sound device it runs on the silent driver.
  std::unique_ptr<AudioBackend> audio =
      m_ports.makeAudio ? m_ports.makeAudio() : OpenAudioOutput(std::cout);
  m_bank = std::make_unique<SampleBank>(std::move(audio), std::cout);
  m_bank->Initialize();
  m_session = std::make_unique<EditorSession>(
      SessionPorts{*m_ports.prompter, *m_ports.dialogs, *this, *m_ports.values, *m_ports.difficulty},
      *m_bank);
  // The boxes' first choices go into the editor's settings.
  EditorState& editor = m_session->Editor();
  editor.m_nMainGrid = m_boxes[Cmd::BOX_MAIN_GRID]->currentIndex();
  editor.m_nAuxGrid = m_boxes[Cmd::BOX_AUX_GRID]->currentIndex();
  editor.m_nVolumeChoice = m_boxes[Cmd::BOX_VOLUME]->currentIndex();
  editor.m_nPanChoice = m_boxes[Cmd::BOX_PAN]->currentIndex();

  CreatePanes();
  m_tools = std::make_unique<ChartTools>(*this, *m_ports.dialogs, *m_ports.prompter);
  m_imports = std::make_unique<ImportDialogs>(*this, *m_ports.dialogs, *m_ports.prompter, *m_tools);
  m_passageLoop = std::make_unique<PassageLoop>(*this);
  SetUpFileSide();
  SetUpRecovery();
  UpdateCommandStates();
  UpdateTitle();
  m_idle.setInterval(0);
  m_idle.setTimerType(Qt::PreciseTimer);  // playback wakes to the tick
  connect(&m_idle, &QTimer::timeout, this, &CMainFrame::IdlePass);
}

CMainFrame::~CMainFrame() {
  m_idle.stop();
  m_recovery.reset();
  m_imports.reset();
  m_tools.reset();
  m_passageLoop.reset();
  m_playMarks.reset();  // its sprite is the scene's, its subscription the document's
  // The view and playback detach from the scene and the document: they go before the engine.
  m_playback.reset();
  delete m_densityStrip;  // it reads the view
  m_densityStrip = nullptr;
  delete m_chart;
  m_chart = nullptr;
  delete m_infoView;
  m_infoView = nullptr;
  delete m_soundView;
  m_soundView = nullptr;
  m_engine.reset();  // the image-set cache, the clocks, the scene
  m_session.reset();
  m_bank.reset();
}

CBeatDeskDoc& CMainFrame::Doc() { return m_session->Doc(); }

void CMainFrame::CreateToolBars() {
  const std::vector<int>* bars[2] = {&ToolBar1(), &ToolBar2()};
  const char* names[2] = {"128", "133"};
  for (int b = 0; b < 2; ++b) {
    QToolBar* bar = addToolBar(QString::fromLatin1(names[b]));
    bar->setObjectName(QStringLiteral("ToolBar%1").arg(names[b]));
    bar->setIconSize(QSize(22, 22));
    for (int id : *bars[b]) {
      if (id == 0)
        bar->addSeparator();
      else
        bar->addAction(m_actions.at(id));
    }
    m_toolBars[b] = bar;
  }
}

void CMainFrame::CreateDialogBars() {
  struct BoxRow {
    int id;
    const char* label;
    QStringList items;
    int initial;
  };
  const std::vector<std::vector<BoxRow>> bars = {
      {{Cmd::BOX_MAIN_GRID, "기본선", GridItems(false), 0},
       {Cmd::BOX_AUX_GRID, "보조선", GridItems(true), 3}},
      {{Cmd::BOX_VOLUME, "음량", NumberItems(16, 1), 0},
       {Cmd::BOX_PAN, "좌우 음 밸런스", NumberItems(1, 15), 7}},
  };
  const char* names[2] = {"135", "147"};
  for (int b = 0; b < 2; ++b) {
    QToolBar* bar = addToolBar(QString::fromLatin1(names[b]));
    bar->setObjectName(QStringLiteral("DialogBar%1").arg(names[b]));
    for (const BoxRow& row : bars[b]) {
      bar->addWidget(new QLabel(UiText("Dialog", row.label) + ' ', bar));
      auto* box = new FocusReturningBox(
          [this] {
            if (m_session) m_session->Commands().ReturnFocusToView();
          },
          bar);
      box->addItems(row.items);
      box->setCurrentIndex(row.initial);
      box->setObjectName(QString::number(row.id));
      const int id = row.id;
      connect(box, &QComboBox::activated, this, [this, id](int index) {
        DocumentCommands& c = m_session->Commands();
        if (id == Cmd::BOX_MAIN_GRID)
          c.SetMainGrid(index);
        else if (id == Cmd::BOX_AUX_GRID)
          c.SetAuxGrid(index);
        else if (id == Cmd::BOX_VOLUME)
          c.SetVolumeChoice(index);
        else
          c.SetPanChoice(index);
      });
      bar->addWidget(box);
      m_boxes[id] = box;
    }
    m_toolBars[2 + b] = bar;
  }
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  font.setBold(true);
  bar->setFont(font);
  m_readyLabel = new QLabel(QStringLiteral("Ready"), bar);
  bar->addWidget(m_readyLabel, 1);
  // Where the mouse (or the play position) is: cell, tick, beat and time from the chart start.
  auto* place = new QLabel(bar);
  place->setObjectName(QStringLiteral("placeReadout"));
  place->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QStringLiteral("Play  Cell 000  Tick 000  Beat 0  00:00.000")));
  bar->addPermanentWidget(place);
  m_statusText = new QLabel(bar);
  m_statusText->setFixedWidth(STATUS_TEXT_WIDTH);
  bar->addPermanentWidget(m_statusText);
  // No Caps/Num/Scroll Lock indicators: the toolkit cannot read the lock states on every
  // platform, and an indicator that never changes would say something false.
}

void CMainFrame::CreatePanes() {
  auto* outer = new QSplitter(Qt::Horizontal, this);
  auto* inner = new QSplitter(Qt::Vertical, outer);
  for (QSplitter* s : {outer, inner}) {
    s->setHandleWidth(5);
    s->setChildrenCollapsible(false);
  }
  DocumentCommands& commands = m_session->Commands();
  auto idleStep = [this] {
    if (m_playback) m_playback->IdleStep();
  };
  m_infoView = new CInfoView(
      m_session->Pages(), Doc(), [this](int id) { Execute(id); }, idleStep, inner);
  SamplePaneHooks hooks{[this] { return m_session->Editor().IsPlaying(); },
                        [this] { Execute(Cmd::PLAY_STOP); }, idleStep};
  m_soundView = new CSoundView(m_session->Samples(), *m_ports.dialogs, hooks, inner);
  m_session->SetCatalogueView(m_soundView);
  connect(this, &CMainFrame::SettingsChanged, m_soundView, &CSoundView::ApplyAudioSettings);
  ChartWidget::Hooks chartHooks{[this](int id) { Execute(id); }, [this] { RequestIdle(); },
                                [this] {
                                  m_session->Commands().UpdateStatusText();
                                  UpdateCommandStates();
                                }};
  // The chart view with the density strip at its right, the strip hidden at first.
  auto* chartArea = new QWidget(outer);
  auto* chartRow = new QHBoxLayout(chartArea);
  chartRow->setContentsMargins(0, 0, 0, 0);
  chartRow->setSpacing(0);
  m_chart = new ChartWidget(Doc(), m_session->Editor(), m_engine->Scene(), m_engine->Cache(), chartHooks,
                            chartArea);
  m_densityStrip = new DensityStrip(m_chart->View(), chartArea);
  m_densityStrip->hide();
  chartRow->addWidget(m_chart, 1);
  chartRow->addWidget(m_densityStrip);
  commands.SetViewControl(m_chart);
  connect(this, &CMainFrame::SettingsChanged, m_chart, &ChartWidget::ReadSettings);
  if (auto* place = statusBar()->findChild<QLabel*>(QStringLiteral("placeReadout")))
    connect(m_chart, &ChartWidget::PlaceChanged, place, &QLabel::setText);
  m_sampleList = std::make_unique<CatalogueSampleList>(m_session->Samples());
  m_chart->View().SetSampleList(m_sampleList.get());
  m_playback = std::make_unique<PlaybackEngine>(Doc(), m_chart->View(), *m_bank, m_engine->Precision(),
                                                m_engine->Ticks());
  m_playback->SetBeforePlay([this] { m_session->Pages().WriteSongNumberAndBpm(); });
  // The view's stops (a click, a scroll, the end of the level) and Space's play are the commands.
  m_playback->SetCommandHandlers([this] { Execute(Cmd::PLAY_STOP); },
                                 [this] { Execute(Cmd::PLAY_FROM_CURRENT); });
  commands.SetPlaybackStart([this](int position) { m_playback->StartPlayback(position); });

  // The borders cannot be dragged: the left column stays 230 wide, the information pane 220 high.
  for (QSplitter* s : {outer, inner})
    for (int i = 0; i < s->count(); ++i) {
      s->handle(i)->setEnabled(false);
      s->handle(i)->setCursor(Qt::ArrowCursor);
    }
  // The splitters give all growth to the chart view and the sample pane.
  outer->setStretchFactor(0, 0);
  outer->setStretchFactor(1, 1);
  inner->setStretchFactor(0, 0);
  inner->setStretchFactor(1, 1);
  setCentralWidget(outer);
  inner->setMinimumWidth(LEFT_PANE_WIDTH);
  m_infoView->setMinimumHeight(INFO_PANE_HEIGHT);
  outer->setSizes({LEFT_PANE_WIDTH, INITIAL_WIDTH - LEFT_PANE_WIDTH});
  inner->setSizes({INFO_PANE_HEIGHT, INITIAL_HEIGHT - INFO_PANE_HEIGHT});
}

void CMainFrame::WarnAboutMissingSkin() {
  const std::string missing = Chart().View().MissingSkinFiles();
  if (missing.empty()) return;
  std::string looked;
  for (const std::string& folder : DefaultSkinFolders()) looked += (looked.empty() ? "" : ", ") + folder;
  Session().Commands().FileContext().prompter.ShowMessage(
      "The skin the chart is drawn with was not found (" + missing + "), so the chart stays empty. " +
          (looked.empty() ? std::string("No data folder was found beside the program or above it; run the editor "
                                        "from where it was built or installed.")
                          : "It was looked for in " + looked + "."),
      "Caution", MessageIcon::Warning);
}
