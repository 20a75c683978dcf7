#pragma once
// An exact rational number for positions in the open formats: a fraction of a measure (pair i of
// n), a measure length written as a decimal, a place in ticks. Numerator and denominator are
// 128-bit, so sums of a thousand measures of 9-digit decimals and products with data lines of a
// million pairs stay exact; the denominator is always positive and the fraction reduced.

#include <cstdint>

__extension__ typedef __int128 BmsInt;

class Ratio {
 public:
  Ratio() = default;
  Ratio(int64_t whole) : m_num(whole), m_den(1) {}  // NOLINT: a whole number is a ratio
  Ratio(BmsInt num, BmsInt den) : m_num(num), m_den(den) { Reduce(); }

  BmsInt Num() const { return m_num; }
  BmsInt Den() const { return m_den; }
  bool IsWhole() const { return m_den == 1; }
  double ToDouble() const { return static_cast<double>(m_num) / static_cast<double>(m_den); }
  // The largest whole number not above it.
  int64_t Floor() const;
  // The nearest whole number, halves rounded up.
  int64_t RoundHalfUp() const;

  friend Ratio operator+(const Ratio& a, const Ratio& b) {
    return Ratio(a.m_num * b.m_den + b.m_num * a.m_den, a.m_den * b.m_den);
  }
  friend Ratio operator-(const Ratio& a, const Ratio& b) {
    return Ratio(a.m_num * b.m_den - b.m_num * a.m_den, a.m_den * b.m_den);
  }
  friend Ratio operator*(const Ratio& a, const Ratio& b) { return Ratio(a.m_num * b.m_num, a.m_den * b.m_den); }
  friend Ratio operator/(const Ratio& a, const Ratio& b) { return Ratio(a.m_num * b.m_den, a.m_den * b.m_num); }
  friend bool operator==(const Ratio& a, const Ratio& b) { return a.m_num == b.m_num && a.m_den == b.m_den; }
  friend bool operator<(const Ratio& a, const Ratio& b) { return a.m_num * b.m_den < b.m_num * a.m_den; }
  friend bool operator>(const Ratio& a, const Ratio& b) { return b < a; }
  friend bool operator<=(const Ratio& a, const Ratio& b) { return !(b < a); }
  friend bool operator>=(const Ratio& a, const Ratio& b) { return !(a < b); }

 private:
  void Reduce();
  BmsInt m_num = 0;
  BmsInt m_den = 1;
};

// A decimal number as written in a file ("0.75", "-1", "1.0083333"): exact up to 9 digits after
// the point (later digits, a billionth of a measure and less, are dropped). False for text that is no such number.
bool ParseDecimalRatio(const char* text, Ratio& out);
