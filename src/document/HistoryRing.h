#pragma once
// A fixed-capacity circular history with a cursor. Slots are made as the history grows (by
// doubling, from a small start) up to the capacity; pushing into a full ring drops the oldest
// item in place. Items before the cursor are "done", items after it can
// be stepped forward to again until the next push discards them.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

template <class T>
class HistoryRing {
 public:
  HistoryRing() = default;
  explicit HistoryRing(size_t capacity) { Allocate(capacity); }

  static constexpr size_t INITIAL_SLOTS = 1024;

  // Sets the capacity (once, when the first document is created) and makes the first slots. Any
  // held items are released.
  void Allocate(size_t capacity) {
    m_slots.clear();
    m_capacity = capacity;
    m_slots.resize(std::min(capacity, INITIAL_SLOTS));
    m_oldest = m_write = m_cursor = 0;
    m_count = m_position = 0;
  }
  size_t Capacity() const { return m_capacity; }
  size_t Count() const { return m_count; }
  size_t Position() const { return m_position; }

  void Push(T item) {
    if (m_capacity == 0) return;
    if (m_position < m_count) {  // a new item discards what lay after the cursor
      for (size_t i = m_position; i < m_count; ++i) m_slots[Wrap(m_oldest + i)] = T{};
      m_count = m_position;
      m_write = m_cursor;
    }
    if (m_count < m_capacity) {
      // Until the ring is full nothing wraps: the oldest item is slot 0 and the next is m_count.
      if (m_write >= m_slots.size()) m_slots.resize(std::min(m_capacity, m_slots.size() * 2));
      ++m_count;
      ++m_position;
    } else {
      m_slots[m_oldest] = T{};
      m_oldest = Wrap(m_oldest + 1);
    }
    m_slots[m_write] = std::move(item);
    m_write = Wrap(m_write + 1);
    m_cursor = m_write;
  }

  // Moves the cursor back over one item and returns it (the slot keeps owning it).
  T* StepBack() {
    if (m_position == 0) return nullptr;
    m_cursor = Wrap(m_cursor + m_capacity - 1);
    --m_position;
    return &m_slots[m_cursor];
  }

  // Returns the item at the cursor and moves the cursor past it.
  T* StepForward() {
    if (m_position == m_count) return nullptr;
    T* item = &m_slots[m_cursor];
    m_cursor = Wrap(m_cursor + 1);
    ++m_position;
    return item;
  }

  // Releases every item; the slots stay.
  void Empty() {
    for (size_t i = 0; i < m_count; ++i) m_slots[Wrap(m_oldest + i)] = T{};
    m_oldest = m_write = m_cursor = 0;
    m_count = m_position = 0;
  }

  // Releases the slots themselves (the document closes).
  void Free() {
    std::vector<T>().swap(m_slots);
    m_capacity = 0;
    m_oldest = m_write = m_cursor = 0;
    m_count = m_position = 0;
  }

 private:
  size_t Wrap(size_t i) const { return i % m_capacity; }

  std::vector<T> m_slots;
  size_t m_capacity = 0;
  size_t m_oldest = 0, m_write = 0, m_cursor = 0;
  size_t m_count = 0, m_position = 0;
};
