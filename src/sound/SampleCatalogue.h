#pragma once
// One catalogue of 1000 numbered sample slots as its list shows it: a row text per slot, the
// selected row, the count and the capacity total. Row texts are 8-bit CP949 strings
// "W%03d : %s" (or "M%03d : %s"); an empty slot's row is exactly the seven characters
// "W%03d : ". The name of a slot is read back from its row: the text after the first colon and
// the blank that follows it.
//
// A row says nothing about occupancy: the sample bank decides that.

#include <array>
#include <cstdint>
#include <string>

class SampleCatalogue {
 public:
  static constexpr int SLOTS = 1000;
  static constexpr uint32_t W_RECORD_HEADER = 56;
  static constexpr uint32_t M_RECORD_HEADER = 36;

  explicit SampleCatalogue(char prefix);

  char Prefix() const { return m_prefix; }
  const std::string& Row(int slot) const { return m_rows[slot]; }
  // "W%03d : %s" for the slot.
  std::string RowText(int slot, const std::string& name) const;
  void SetRow(int slot, const std::string& name) { m_rows[slot] = RowText(slot, name); }
  void EmptyRow(int slot) { SetRow(slot, std::string()); }
  bool RowIsEmpty(int slot) const { return m_rows[slot].size() == 7; }
  // The text after the row's first colon and its blank.
  std::string Name(int slot) const;

  int Selected() const { return m_selected; }
  void Select(int slot) { m_selected = slot; }

  // One more than the highest slot filled since the last clear.
  int Count() const { return m_count; }
  void SetCount(int count) { m_count = count; }
  // Filling slot s raises the count to s + 1 when s is not below it.
  void Filled(int slot) {
    if (slot >= m_count) m_count = slot + 1;
  }

  // Bytes that the occupied slots take in a library file (unsigned 32-bit, wraps as such).
  uint32_t Capacity() const { return m_capacity; }
  void AddCapacity(uint32_t bytes) { m_capacity += bytes; }
  void SubtractCapacity(uint32_t bytes) { m_capacity -= bytes; }
  void ResetCapacity() { m_capacity = 0; }

  static bool ValidSlot(int slot) { return slot >= 0 && slot < SLOTS; }

 private:
  char m_prefix;
  std::array<std::string, SLOTS> m_rows;
  int m_selected = 0;
  int m_count = 0;
  uint32_t m_capacity = 0;
};
