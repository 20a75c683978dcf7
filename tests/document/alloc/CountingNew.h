#pragma once
// Counts what the global operator new hands out while counting is on. CountingNew.cpp replaces
// operator new for the whole program, so only programs that mean to count link it.

#include <cstddef>
#include <type_traits>

struct AllocationCount {
  size_t allocations = 0;
  size_t bytes = 0;
};

// Runs f with counting on and returns what it allocated.
AllocationCount CountAllocations(void (*f)(void*), void* context);

template <class F>
AllocationCount CountAllocations(F&& f) {
  using Fn = std::remove_reference_t<F>;
  return CountAllocations([](void* c) { (*static_cast<Fn*>(c))(); }, &f);
}
