/*
 * Runs a tap test. After Start, a timer ticks every 2 ms, and Step plays each scheduled click
 * early by the output lead, quieter during the count-in. Key presses are timed on the same clock
 * and handed to TapCalibration. Once the heard time passes the last click, Finish shows the mean
 * offset and spread, or asks for another try when too few taps counted. It then enables the two
 * buttons that accept the dialog with an offset target. If the backend is missing or fails to load
 * the click, the test still runs and is timed, but silently.
 */
#include "TestPlayCalibration.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "AudioBackend.h"
#include "SettingKeys.h"
#include "TestPlayClock.h"

namespace {
constexpr int STEP_INTERVAL_MS = 2;
constexpr int CLICK_RATE = 44100;
constexpr int COUNT_IN_VOLUME = -1200;  // hundredths of a dB: the count-in is quieter
constexpr double PI = 3.14159265358979323846;
}  // namespace

std::vector<int16_t> CalibrationClick(int rate) {
  // 30 ms of 1.76 kHz, falling by 60 dB: a sharp start, so the click is heard when it begins.
  const int frames = rate * 30 / 1000;
  std::vector<int16_t> pcm(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double envelope = std::pow(10.0, -3.0 * i / frames);
    pcm[static_cast<size_t>(i)] =
        static_cast<int16_t>(std::lround(20000.0 * envelope * std::sin(2 * PI * 1760.0 * t)));
  }
  return pcm;
}

TestPlayCalibration::TestPlayCalibration(AudioBackend* backend, double outputDelaySeconds, int audioOffsetMs,
                                         int inputOffsetMs, std::unique_ptr<TestPlayClock> clock,
                                         QWidget* parent)
    : QDialog(parent),
      m_backend(backend),
      m_lead(outputDelaySeconds + audioOffsetMs / 1000.0),
      m_audioOffsetMs(audioOffsetMs),
      m_inputOffsetMs(inputOffsetMs),
      m_clock(std::move(clock)) {
  setWindowTitle(tr("Calibrate test play"));
  setFocusPolicy(Qt::StrongFocus);
  m_timer = new QTimer(this);
  m_timer->setTimerType(Qt::PreciseTimer);
  m_timer->setInterval(STEP_INTERVAL_MS);
  connect(m_timer, &QTimer::timeout, this, &TestPlayCalibration::Step);

  auto* help =
      new QLabel(tr("Press Start, then tap any key with the clicks you hear: four quiet clicks count "
                    "in, then tap with the next %1. The mean of your offsets is proposed for the audio "
                    "or the input offset.")
                     .arg(TapCalibration::BEATS));
  help->setWordWrap(true);
  m_beat = new QLabel;
  m_beat->setAlignment(Qt::AlignCenter);
  QFont big = m_beat->font();
  big.setPointSize(big.pointSize() * 2);
  m_beat->setFont(big);
  m_result = new QLabel;
  m_result->setWordWrap(true);
  m_start = new QPushButton(tr("Start"));
  m_useAudio = new QPushButton(tr("Use for the audio offset"));
  m_useInput = new QPushButton(tr("Use for the input offset"));
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(m_start, QDialogButtonBox::ActionRole);
  buttons->addButton(m_useAudio, QDialogButtonBox::AcceptRole);
  buttons->addButton(m_useInput, QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  // The keys are taps: no button may take Space or Enter from them.
  for (QAbstractButton* b : buttons->buttons()) {
    b->setFocusPolicy(Qt::NoFocus);
    if (auto* push = qobject_cast<QPushButton*>(b)) push->setAutoDefault(false);
  }
  m_useAudio->setEnabled(false);
  m_useInput->setEnabled(false);
  connect(m_start, &QPushButton::clicked, this, &TestPlayCalibration::Start);
  connect(m_useAudio, &QPushButton::clicked, this, [this] {
    m_target = Target::AUDIO;
    accept();
  });
  connect(m_useInput, &QPushButton::clicked, this, [this] {
    m_target = Target::INPUT;
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(help);
  layout->addWidget(m_beat, 1);
  layout->addWidget(m_result);
  layout->addWidget(buttons);
  resize(460, 260);

  if (m_backend) {
    const std::vector<int16_t> click = CalibrationClick(CLICK_RATE);
    const WaveFormat format = WaveFormat::Pcm16(1, CLICK_RATE);
    if (!m_backend->LoadPcm(AudioBackend::CUE_CHANNEL, format, reinterpret_cast<const uint8_t*>(click.data()),
                            click.size() * sizeof(int16_t)))
      m_backend = nullptr;
  }
}

TestPlayCalibration::~TestPlayCalibration() {
  if (m_backend) m_backend->Unload(AudioBackend::CUE_CHANNEL);
}

// Returns the heard time on the beat grid: zero is where the clock has run through LEAD_IN_SECONDS
// and the lead.
double TestPlayCalibration::Now() const { return m_clock->Now() - LEAD_IN_SECONDS - m_lead; }

void TestPlayCalibration::Start() {
  // Resetting the taps and the click index makes Again start a fresh run.
  m_taps.Reset();
  m_nextClick = 0;
  m_running = true;
  m_start->setEnabled(false);
  m_useAudio->setEnabled(false);
  m_useInput->setEnabled(false);
  m_result->clear();
  // The dialog takes focus so key presses reach keyPressEvent as taps.
  setFocus();
  m_clock->Start();
  m_timer->start();
  // One immediate step shows the beat label before the first timer tick.
  Step();
}

void TestPlayCalibration::Step() {
  if (!m_running) return;
  const double now = Now();
  // Each click is started m_lead ahead of the time it is heard at.
  while (m_nextClick < TapCalibration::ClickCount() &&
         TapCalibration::ClickTime(m_nextClick) <= now + m_lead) {
    if (m_backend) {
      m_backend->SetVolumeHundredthsDb(AudioBackend::CUE_CHANNEL,
                                       TapCalibration::Counted(m_nextClick) ? 0 : COUNT_IN_VOLUME);
      m_backend->Play(AudioBackend::CUE_CHANNEL);
    }
    ++m_nextClick;
  }
  ShowBeat();
  // Finish clears m_running, so any tick still queued returns at once.
  if (now > TapCalibration::End()) Finish();
}

void TestPlayCalibration::ShowBeat() {
  // The beat heard now.
  const int k = static_cast<int>(std::floor(Now() / TapCalibration::BEAT_SECONDS));
  QString text;
  if (k < 0)
    text = tr("Get ready");
  else if (!TapCalibration::Counted(k))
    text = tr("Count-in %1").arg(k + 1);
  else
    text = tr("Beat %1 of %2")
               .arg(std::min(k, TapCalibration::ClickCount() - 1) - TapCalibration::COUNT_IN + 1)
               .arg(TapCalibration::BEATS);
  // The text is set only when it changes, because Step calls this every 2 ms.
  if (m_beat->text() != text) m_beat->setText(text);
}

void TestPlayCalibration::Finish() {
  m_running = false;
  m_timer->stop();
  m_start->setText(tr("Again"));
  m_start->setEnabled(true);
  m_beat->clear();
  // With too few taps, both use buttons stay disabled, so no proposal can be accepted.
  if (!m_taps.Enough()) {
    m_result->setText(tr("Only %1 taps were on the beat: at least %2 are needed. Try again.")
                          .arg(m_taps.Taps())
                          .arg(TapCalibration::MIN_TAPS));
    return;
  }
  m_result->setText(
      tr("Mean offset %1 ms over %2 taps (spread %3 ms). Audio offset %4 ms or input offset %5 ms "
         "takes it away.")
          .arg(QString::number(m_taps.MeanOffsetMs(), 'f', 1))
          .arg(m_taps.Taps())
          .arg(QString::number(m_taps.SpreadMs(), 'f', 1))
          .arg(ProposedMs(Target::AUDIO))
          .arg(ProposedMs(Target::INPUT)));
  m_useAudio->setEnabled(true);
  m_useInput->setEnabled(true);
}

int TestPlayCalibration::ProposedMs(Target target) const {
  const int now = target == Target::AUDIO ? m_audioOffsetMs : m_inputOffsetMs;
  // The proposal is the current offset plus the rounded mean, clamped to the setting's range. For
  // example, an offset of 10 ms and a mean of 23.6 ms give 34 ms.
  const long proposed = now + std::lround(m_taps.MeanOffsetMs());
  return static_cast<int>(
      std::clamp<long>(proposed, SettingKeys::PLAY_OFFSET_MS_MIN, SettingKeys::PLAY_OFFSET_MS_MAX));
}

void TestPlayCalibration::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Escape goes to QDialog, which rejects; every other key is a tap.
    QDialog::keyPressEvent(e);
    return;
  }
  // Auto-repeat from a held key is not a new tap.
  if (!m_running || e->isAutoRepeat()) return;
  // The event's timestamp goes through the clock, so the tap is placed when the key was pressed,
  // not when it is handled. It lands on the same grid as Now(), with the current input offset also
  // taken off.
  const double at = m_clock->KeyTime(e->timestamp()) - LEAD_IN_SECONDS - m_lead - m_inputOffsetMs / 1000.0;
  m_taps.Tap(at);
}
