/*
 * Reduce keeps each Ratio in lowest terms with a positive denominator. Floor and RoundHalfUp round
 * on that form, and ParseDecimalRatio builds ratios from decimal text.
 */
#include "Ratio.h"

#include <cctype>

namespace {
BmsInt Gcd(BmsInt a, BmsInt b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    const BmsInt t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// C++ division truncates toward zero, so an inexact negative quotient steps down: -7/2 gives -3,
// then -4.
BmsInt FloorDiv(BmsInt num, BmsInt den) {  // den > 0
  BmsInt q = num / den;
  if (num % den != 0 && num < 0) --q;
  return q;
}
}  // namespace

void Ratio::Reduce() {
  if (m_den == 0) {  // no such number: kept as 0 (callers never divide by zero on purpose)
    m_num = 0;
    m_den = 1;
    return;
  }
  if (m_den < 0) {
    m_num = -m_num;
    m_den = -m_den;
  }
  const BmsInt g = Gcd(m_num, m_den);
  if (g > 1) {
    m_num /= g;
    m_den /= g;
  }
}

int64_t Ratio::Floor() const { return static_cast<int64_t>(FloorDiv(m_num, m_den)); }

// floor((2n + d) / 2d) equals floor(n/d + 1/2): 5/2 gives 12/4 = 3, and -5/2 gives -8/4 = -2.
int64_t Ratio::RoundHalfUp() const { return static_cast<int64_t>(FloorDiv(2 * m_num + m_den, 2 * m_den)); }

bool ParseDecimalRatio(const char* text, Ratio& out) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  BmsInt whole = 0, frac = 0, scale = 1;
  int digits = 0, fracDigits = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    if (whole < BmsInt(1000000000000000000)) whole = whole * 10 + (*p - '0');
    ++digits;
    ++p;
  }
  if (*p == '.') {
    ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
      if (fracDigits < 9) {
        frac = frac * 10 + (*p - '0');
        scale *= 10;
        ++fracDigits;
      }
      ++digits;
      ++p;
    }
  }
  if (digits == 0) return false;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != '\0') return false;
  // "1.25" gives whole 1, frac 25, scale 100, so 125/100, which reduces to 5/4.
  BmsInt num = whole * scale + frac;
  out = Ratio(negative ? -num : num, scale);
  return true;
}
