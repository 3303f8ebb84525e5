/*
 * Checks the text of the section buttons: an icon picked by the group's code comes before the
 * group's name, and a bullet is used for unknown, missing or non-string codes.
 */
#include "settings/settings_frame.h"

#include <gtest/gtest.h>

#include "tests/support/json_text.h"

namespace omra {
namespace {

using test::j;

TEST(Sections, IconsAndLabels) {
  struct Case {
    const char* group;
    const char* text;
  };
  // The "nt" and "qt" rows show that those buttons use a fixed label whatever the group's name is.
  const Case cases[] = {
      {R"({"ma":"nt","ten":"Gì cũng được"})", "🏢 NC Mọi Thành"},
      {R"({"ma":"qt","ten":"x"})", "🎁 Quà Thiếu"},
      {R"({"ma":"zz","ten":"Khác"})", "• Khác"},
      {R"({"ma":"hn","ten":"Hằng ngày"})", "☀ Hằng ngày"},
      {R"({"ma":"dn","ten":"Đánh"})", "⚔ Đánh"},
      {R"({"ten":"Không mã"})", "• Không mã"},
      {R"({"ma":5,"ten":"Số"})", "• Số"},
      {R"({"ma":"thu_thap","ten":"T"})", "🎒 T"},
  };
  for (const Case& c : cases) EXPECT_EQ(section_button_text(j(c.group)), c.text) << c.group;
  EXPECT_EQ(collect_button_text(), "🎒 Thu Thập");
}

}  // namespace
}  // namespace omra
