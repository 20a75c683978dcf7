// The digest the command-line tool prints for each library record.
#include <gtest/gtest.h>

#include <string>

#include "Sha256.h"

namespace {
TEST(Sha256, KnownDigestsAcrossTheBlockEdges) {
  const std::pair<std::string, const char*> rows[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes: the length spills over
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const auto& [text, digest] : rows)
    EXPECT_EQ(Sha256Hex(reinterpret_cast<const uint8_t*>(text.data()), text.size()), digest) << text.size();
}
}  // namespace
