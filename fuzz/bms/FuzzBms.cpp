/*
 * Reads each input of at most 64 KiB as .bme text and sends every accepted source through the
 * shared mapping and writer.
 */
#include <string>

#include "BmsTextReader.h"
#include "FuzzOpenChart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  BmsSource source;
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The length sets the read options' first field to 1, 2 or 3; a 100-byte input gives 2.
  if (!ReadBmsText(text, "fuzz.bme", BmsReadOptions{static_cast<int>(size % 3) + 1}, source, error)) return 0;
  ExerciseSource(source, size % 2 == 0);
  return 0;
}
