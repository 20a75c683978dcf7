/*
 * Reads each input of at most 64 KiB as bmson and sends every accepted source through the shared
 * mapping, with tempos clamped on even lengths.
 */
#include <string>

#include "BmsonReader.h"
#include "FuzzOpenChart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  BmsSource source;
  std::string error;
  if (!ReadBmson(std::string(reinterpret_cast<const char*>(data), size), "fuzz.bmson", source, error)) return 0;
  ExerciseSource(source, size % 2 == 0);
  return 0;
}
