/*
 * Builds the test-play group of the preferences and copies settings in and out of it. Load fills
 * the controls from a TestPlaySettings, and Read checks the controls and writes them back.
 * Calibrate runs the calibration dialog on the bank's output and puts its proposal into one offset
 * box. The calibrate button stays hidden until SetCalibrationSound gives it a bank.
 */
#include "TestPlayPreferences.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "SampleBank.h"
#include "SettingKeys.h"
#include "TestPlayCalibration.h"
#include "TestPlayClock.h"
#include "TestPlayWindow.h"

TestPlayPreferences::TestPlayPreferences(QWidget* parent) : QGroupBox(tr("Test play"), parent) {
  using namespace SettingKeys;
  // Row 0 holds the lane headings, row 1 the keys and row 2 the plays-itself boxes, with column 0
  // for the row names.
  auto* lanes = new QGridLayout;
  lanes->addWidget(new QLabel(tr("Key")), 1, 0);
  lanes->addWidget(new QLabel(tr("Plays itself")), 2, 0);
  for (int lane = 0; lane < PLAY_LANES; ++lane) {
    lanes->addWidget(new QLabel(tr("Lane %1").arg(lane + 1)), 0, lane + 1, Qt::AlignHCenter);
    auto* key = new QKeySequenceEdit;
    // A lane takes one key: what is typed after it is dropped.
    connect(key, &QKeySequenceEdit::keySequenceChanged, key, [key](const QKeySequence& sequence) {
      if (sequence.count() > 1) key->setKeySequence(QKeySequence(sequence[0]));
    });
    key->setMinimumWidth(56);
    m_keys[static_cast<size_t>(lane)] = key;
    lanes->addWidget(key, 1, lane + 1);
    m_autoplay[static_cast<size_t>(lane)] = new QCheckBox;
    lanes->addWidget(m_autoplay[static_cast<size_t>(lane)], 2, lane + 1, Qt::AlignHCenter);
  }
  m_hiSpeed = new QDoubleSpinBox;
  // These are the same bounds TestPlaySettings::Read enforces, so loaded values always fit the
  // box.
  m_hiSpeed->setRange(PLAY_HI_SPEED_MIN, PLAY_HI_SPEED_MAX);
  m_hiSpeed->setSingleStep(PLAY_HI_SPEED_STEP);
  m_hiSpeed->setPrefix(QStringLiteral("x"));
  // Both offset boxes share the range that stored offsets are clamped to when read.
  auto offsetBox = [] {
    auto* box = new QSpinBox;
    box->setRange(PLAY_OFFSET_MS_MIN, PLAY_OFFSET_MS_MAX);
    box->setSuffix(QStringLiteral(" ms"));
    return box;
  };
  m_audioOffset = offsetBox();
  m_inputOffset = offsetBox();
  m_windows = new QLineEdit;
  m_windows->setPlaceholderText(QString::fromLatin1(PLAY_WINDOWS_MS_DEFAULT));
  auto* form = new QFormLayout;
  form->addRow(tr("Note speed (F3 and F4 while playing)"), m_hiSpeed);
  form->addRow(tr("Audio offset"), m_audioOffset);
  form->addRow(tr("Input offset"), m_inputOffset);
  m_calibrate = new QPushButton(tr("Calibrate…"));
  // Stays hidden until SetCalibrationSound is given a bank.
  m_calibrate->setVisible(false);
  connect(m_calibrate, &QPushButton::clicked, this, &TestPlayPreferences::Calibrate);
  form->addRow(QString(), m_calibrate);
  form->addRow(tr("Judgement windows in ms (perfect, great, good, bad)"), m_windows);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lanes);
  layout->addLayout(form);
}

void TestPlayPreferences::SetCalibrationSound(SampleBank* bank) {
  m_bank = bank;
  m_calibrate->setVisible(bank != nullptr);
}

// The dialog starts from the values now in the boxes, not from saved settings, and only one box
// changes, on Accept. Nothing is saved until Read.
void TestPlayPreferences::Calibrate() {
  if (!m_bank) return;
  TestPlayCalibration dialog(m_bank->Backend(), TestPlayOutputDelay(m_bank), m_audioOffset->value(),
                             m_inputOffset->value(), std::make_unique<SteadyPlayClock>(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  const auto target = dialog.Chosen();
  (target == TestPlayCalibration::Target::AUDIO ? m_audioOffset : m_inputOffset)->setValue(dialog.ProposedMs(target));
}

void TestPlayPreferences::Load(const TestPlaySettings& s) {
  for (int lane = 0; lane < PLAY_LANES; ++lane) {
    m_keys[static_cast<size_t>(lane)]->setKeySequence(s.keys[static_cast<size_t>(lane)]);
    // Bit n of the mask is lane n.
    m_autoplay[static_cast<size_t>(lane)]->setChecked(s.autoplayLanes & (1u << lane));
  }
  m_hiSpeed->setValue(s.hiSpeed);
  m_audioOffset->setValue(s.audioOffsetMs);
  m_inputOffset->setValue(s.inputOffsetMs);
  m_windows->setText(QString::fromStdString(s.windows.ToText()));
}

bool TestPlayPreferences::Read(TestPlaySettings& s, QString& problem) const {
  for (int lane = 0; lane < PLAY_LANES; ++lane)
    s.keys[static_cast<size_t>(lane)] = m_keys[static_cast<size_t>(lane)]->keySequence();
  // Only the first problem is reported. When Read returns false here, the keys in `s` are already
  // overwritten and the other fields are left as they were.
  problem = LaneKeyConflict(s.keys);
  if (!problem.isEmpty()) return false;
  // A parse failure returns before any field other than the keys is written.
  const auto windows = JudgeWindows::Parse(m_windows->text().trimmed().toStdString());
  if (!windows) {
    problem = tr("The judgement windows must be four increasing numbers of milliseconds between 1 and 1000, "
                 "such as 25,60,100,150.");
    return false;
  }
  s.windows = *windows;
  // The mask is rebuilt from zero, so an unticked box clears its bit.
  s.autoplayLanes = 0;
  for (int lane = 0; lane < PLAY_LANES; ++lane)
    if (m_autoplay[static_cast<size_t>(lane)]->isChecked()) s.autoplayLanes |= 1u << lane;
  s.hiSpeed = m_hiSpeed->value();
  s.audioOffsetMs = m_audioOffset->value();
  s.inputOffsetMs = m_inputOffset->value();
  return true;
}
