#include "ui_main/server_table.h"

#include <gtest/gtest.h>

namespace omra {
namespace {

TEST(ServerLabel, Cases) {
  struct Case {
    const char* code;
    const char* label;
  };
  const Case cases[] = {
      {"s1", "S1 · Triều Ca"},
      {"s2", "S2 · Tây Kỳ"},
      {"s3", "S3 · Máy chủ 3"},
      {"e1", "E1 · Chiến trường Phạt Trụ"},
      {"x9", "X9"},
      {"S1", "S1"},  // codes match exactly; upper case is not a code
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(server_label(c.code), c.label) << c.code;
}

}  // namespace
}  // namespace omra
