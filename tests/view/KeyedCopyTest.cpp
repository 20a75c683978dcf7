// The keyed copy of label stamps: every vector width, every row length, with and without room
// to run past the row, gives the pixel-by-pixel result and touches nothing outside the rectangle.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "KeyedCopy.h"

TEST(KeyedCopy, EveryStepAndWidthMatchesThePixelRule) {
  constexpr int STRIDE = 64, ROWS = 3, TARGET_STRIDE = 80;
  std::mt19937 random(7);
  std::vector<uint16_t> pixels(STRIDE * ROWS);
  for (CopyStep step : {CopyStep::Pixel, CopyStep::Sse2, CopyStep::Avx2, CopyStep::Widest})
    for (int width = 1; width <= 40; ++width)
      for (bool roomPastTheRow : {false, true}) {
        for (size_t i = 0; i < pixels.size(); ++i) {
          const bool covered = static_cast<int>(i % STRIDE) < width && random() % 3 != 0;
          pixels[i] = covered ? static_cast<uint16_t>(random() | 0x8000) : COPY_KEY;
        }
        std::vector<uint16_t> target(TARGET_STRIDE * (ROWS + 1));
        for (uint16_t& p : target) p = static_cast<uint16_t>(random());
        std::vector<uint16_t> expected = target;
        for (int y = 0; y < ROWS; ++y)
          for (int x = 0; x < width; ++x)
            if (pixels[y * STRIDE + x] != COPY_KEY)
              expected[y * TARGET_STRIDE + 5 + x] = pixels[y * STRIDE + x];
        const int reach = roomPastTheRow ? STRIDE : width;
        CopyKeyed(target.data() + 5, TARGET_STRIDE, KeyedRect{pixels.data(), STRIDE, width, ROWS, reach},
                  step);
        ASSERT_EQ(target, expected) << "step " << static_cast<int>(step) << ", width " << width
                                    << (roomPastTheRow ? ", room past the row" : "");
      }
}
