#include "EditHistory.h"

#include <utility>

size_t HistoryStep::Bytes() const {
  return sizeof(HistoryStep) + saves.size() * (sizeof(SlotSave) + sizeof(CellChannel)) + songImage.size() +
         smallImage.size();
}

void EditHistory::SetLimits(size_t steps, size_t bytes) {
  Clear();
  m_ring.clear();
  m_stepLimit = steps ? steps : 1;
  m_byteLimit = bytes;
}

void EditHistory::Drop(HistoryStep& step, std::vector<SlotSave>& reuse) {
  m_bytes -= step.bytes;
  step.saves.clear();
  if (reuse.capacity() < step.saves.capacity()) reuse.swap(step.saves);
  step.songImage = {};
  step.smallImage = {};
  step.pictures = false;
}

// The ring doubles up to the step limit; its steps are put in order from slot 0.
void EditHistory::Grow() {
  const size_t size = std::min(m_stepLimit, std::max<size_t>(16, m_ring.size() * 2));
  std::vector<HistoryStep> ring(size);
  for (size_t i = 0; i < m_undo + m_redo; ++i) ring[i] = std::move(At(i));
  m_ring.swap(ring);
  m_first = 0;
}

void EditHistory::Push(HistoryStep&& step, std::vector<SlotSave>& reuse) {
  for (size_t i = 0; i < m_redo; ++i) Drop(At(m_undo + i), reuse);
  m_redo = 0;
  if (m_undo == m_ring.size() && m_ring.size() < m_stepLimit) Grow();
  if (m_undo == m_ring.size()) {  // full: the oldest step makes room
    Drop(At(0), reuse);
    m_first = (m_first + 1) % m_ring.size();
    --m_undo;
  }
  step.bytes = step.Bytes();
  m_bytes += step.bytes;
  At(m_undo) = std::move(step);
  ++m_undo;
  // Over the memory limit: whole oldest steps go, the newest always stays.
  while (m_undo > 1 && m_bytes > m_byteLimit) {
    Drop(At(0), reuse);
    m_first = (m_first + 1) % m_ring.size();
    --m_undo;
  }
}

void EditHistory::Clear() {
  std::vector<SlotSave> none;
  for (size_t i = 0; i < m_undo + m_redo; ++i) Drop(At(i), none);
  m_first = m_undo = m_redo = 0;
  m_bytes = 0;
}
