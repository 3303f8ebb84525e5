#include "data/utf8.h"

#include <gtest/gtest.h>

namespace omra {
namespace {

TEST(Utf8, TellsWellFormedFromMalformed) {
  struct Case {
    const char* bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"Tiếng Việt ✔ 🌐", true},
      {"\xc3", false},              // truncated
      {"\xc0\xaf", false},          // overlong
      {"\xed\xa0\x80", false},      // surrogate
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\x80", false},              // lone continuation
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(utf8_error(c.bytes).empty(), c.valid) << c.bytes;
  }
}

}  // namespace
}  // namespace omra
