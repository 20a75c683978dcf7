/*
 * Replaces the global operator new and delete with malloc and free, so that CountAllocations can
 * tally the calls and bytes requested while its callback runs. The flag and the totals are saved
 * and restored around each call, so a nested count never adds to the outer one.
 */
#include "CountingNew.h"

#include <cstdlib>
#include <new>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // the replacement pairs malloc with free
#endif

namespace {
bool g_counting = false;
AllocationCount g_count;
}  // namespace

AllocationCount CountAllocations(void (*f)(void*), void* context) {
  const AllocationCount saved = g_count;
  const bool wasCounting = g_counting;
  g_count = {};
  g_counting = true;
  f(context);
  g_counting = wasCounting;
  const AllocationCount counted = g_count;
  g_count = saved;
  return counted;
}

void* operator new(size_t size) {
  if (g_counting) {
    ++g_count.allocations;
    g_count.bytes += size;
  }
  // A zero-byte request asks malloc for one byte, so the call still returns a usable pointer.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
