#pragma once
// The result panel of test play: the count of each judgement, the accuracy, the longest combo
// and a histogram of the hits' offsets from early (left) to late (right), each bar in the colour
// of the judgement its offsets get.

#include <QWidget>
#include <array>

#include "JudgeEngine.h"

class QLabel;

class TestPlayHistogram : public QWidget {
  Q_OBJECT
 public:
  static constexpr int BIN_MS = 5;
  explicit TestPlayHistogram(QWidget* parent = nullptr);
  void SetJudgements(const std::vector<Judgement>& judgements, const JudgeWindows& windows);
  // Hits per bin, from -BAD to +BAD milliseconds.
  const std::vector<int>& Bins() const { return m_bins; }
  QSize sizeHint() const override { return {420, 140}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  JudgeWindows m_windows;
  std::vector<int> m_bins;
};

class TestPlayResult : public QWidget {
  Q_OBJECT
 public:
  explicit TestPlayResult(QWidget* parent = nullptr);
  // `reachedCell`: the cell the play ended in; `ended`: whether the level was played to its end.
  void Show(const JudgeEngine& judge, const JudgeWindows& windows, int reachedCell, bool ended);

  QLabel* CountLabel(Grade grade) const { return m_counts[static_cast<size_t>(grade)]; }
  QLabel* AccuracyLabel() const { return m_accuracy; }
  QLabel* MaxComboLabel() const { return m_maxCombo; }
  QLabel* SummaryLabel() const { return m_summary; }
  TestPlayHistogram* Histogram() const { return m_histogram; }

 private:
  std::array<QLabel*, GRADE_COUNT> m_counts{};
  QLabel* m_accuracy;
  QLabel* m_maxCombo;
  QLabel* m_summary;
  TestPlayHistogram* m_histogram;
};

// The colour of a judgement in the field and the histogram.
QColor GradeQColor(Grade grade);
