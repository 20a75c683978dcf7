// The .abm conversion on arbitrary bytes: short input is refused, anything else converts to a
// picture of the same length with a BMP signature.

#include <cstdlib>
#include <vector>

#include "AbmConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bmp;
  const bool converted = AbmToBmp(data, size, bmp);
  if (converted != (size >= ABM_HEADER_SIZE)) std::abort();
  if (converted && (bmp.size() != size || bmp[0] != 'B' || bmp[1] != 'M')) std::abort();
  if (!converted && !bmp.empty()) std::abort();
  return 0;
}
