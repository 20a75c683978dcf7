/*
 * Shows the end-of-play summary. Show copies the judge's totals into labels and passes every
 * judgement and the windows to the histogram. The histogram counts hits into 5 ms bins from minus
 * to plus the last window. Each bin is painted in the colour of the grade its centre offset would
 * get. GradeQColor gives the same colour per grade to the count labels and the bars.
 */
#include "TestPlayResult.h"

#include <QColor>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// Any grade not listed, such as a miss, gets the last colour.
QColor GradeQColor(Grade grade) {
  switch (grade) {
    case Grade::PERFECT: return QColor(255, 224, 64);
    case Grade::GREAT: return QColor(64, 255, 64);
    case Grade::GOOD: return QColor(64, 192, 255);
    case Grade::BAD: return QColor(255, 96, 192);
    default: return QColor(255, 64, 64);
  }
}

TestPlayHistogram::TestPlayHistogram(QWidget* parent) : QWidget(parent) { setMinimumSize(300, 120); }

void TestPlayHistogram::SetJudgements(const std::vector<Judgement>& judgements, const JudgeWindows& windows) {
  m_windows = windows;
  // This is the number of bins on each side of zero. A last window of 150 ms gives 30 a side and
  // 61 in all, with 0 ms in bin 30.
  const int half = static_cast<int>(std::ceil(windows.ms[3] / BIN_MS));
  m_bins.assign(static_cast<size_t>(2 * half + 1), 0);
  for (const Judgement& j : judgements) {
    // Judgements with no offset, autoplayed ones and misses are not counted.
    if (!j.hasOffset || j.autoplay || j.grade == Grade::MISS) continue;
    // For example, -12 ms rounds to -2 and lands in bin 28 when half is 30. Offsets beyond the
    // window go into the end bins.
    const int bin = std::clamp(static_cast<int>(std::lround(j.offsetMs / BIN_MS)) + half, 0, 2 * half);
    ++m_bins[static_cast<size_t>(bin)];
  }
  update();
}

void TestPlayHistogram::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(20, 20, 28));
  if (m_bins.empty()) return;
  // The floor of 1 avoids a division by zero when every bin is empty, and the fullest bin reaches
  // full height.
  const int most = std::max(1, *std::max_element(m_bins.begin(), m_bins.end()));
  const int half = static_cast<int>(m_bins.size() / 2);
  const double w = static_cast<double>(width()) / static_cast<double>(m_bins.size());
  const int base = height() - 16;
  for (size_t i = 0; i < m_bins.size(); ++i) {
    const double offset = (static_cast<int>(i) - half) * BIN_MS;
    // A bin centre outside every window is coloured as BAD.
    const Grade grade = m_windows.GradeOf(offset).value_or(Grade::BAD);
    const int h = static_cast<int>(std::lround((base - 4) * static_cast<double>(m_bins[i]) / most));
    // Each bar leaves a 1-pixel gap but is never narrower than 1 pixel.
    p.fillRect(QRectF(i * w, base - h, std::max(1.0, w - 1), h), GradeQColor(grade));
  }
  p.setPen(Qt::white);
  p.drawLine(width() / 2, 0, width() / 2, base);
  p.drawText(QRect(0, base, width(), 16), Qt::AlignLeft, tr("early"));
  p.drawText(QRect(0, base, width(), 16), Qt::AlignRight, tr("late"));
}

TestPlayResult::TestPlayResult(QWidget* parent) : QWidget(parent) {
  auto* form = new QFormLayout;
  // These are marked for translation and translated in the loop. Their order must follow Grade's
  // numeric order, since the loop casts the index to a Grade.
  const char* names[GRADE_COUNT] = {QT_TR_NOOP("Perfect"), QT_TR_NOOP("Great"), QT_TR_NOOP("Good"),
                                    QT_TR_NOOP("Bad"), QT_TR_NOOP("Miss")};
  for (int g = 0; g < GRADE_COUNT; ++g) {
    m_counts[static_cast<size_t>(g)] = new QLabel;
    auto* name = new QLabel(tr(names[g]));
    name->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(GradeQColor(static_cast<Grade>(g)).name()));
    form->addRow(name, m_counts[static_cast<size_t>(g)]);
  }
  m_accuracy = new QLabel;
  m_maxCombo = new QLabel;
  form->addRow(tr("Accuracy"), m_accuracy);
  form->addRow(tr("Longest combo"), m_maxCombo);
  m_summary = new QLabel;
  m_summary->setWordWrap(true);
  m_histogram = new TestPlayHistogram;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_summary);
  layout->addLayout(form);
  layout->addWidget(new QLabel(tr("Offsets of the hits")));
  layout->addWidget(m_histogram, 1);
  layout->addWidget(new QLabel(tr("Press Esc or Enter to go back to the chart.")));
}

void TestPlayResult::Show(const JudgeEngine& judge, const JudgeWindows& windows, int reachedCell, bool ended) {
  const JudgeTotals& t = judge.Totals();
  for (int g = 0; g < GRADE_COUNT; ++g) m_counts[static_cast<size_t>(g)]->setText(QString::number(t.counts[static_cast<size_t>(g)]));
  // Two decimals, such as "97.35 %".
  m_accuracy->setText(QStringLiteral("%1 %").arg(t.Accuracy(), 0, 'f', 2));
  m_maxCombo->setText(QString::number(t.maxCombo));
  m_summary->setText(ended ? tr("The level is played to its end.")
                           : tr("Test play stopped in cell %1.").arg(reachedCell));
  m_histogram->SetJudgements(judge.Judgements(), windows);
}
