// The log list in headless frames with the real fonts: with more lines than fit, the view sits
// at the end and the newest line is painted whole inside it, its lowest rows (descenders, dots
// below, emoji) included, also when it wraps.

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/toolkit/drawn_glyphs.h"
#include "tests/toolkit/headless_ui.h"
#include "ui_main/log_panel.h"

namespace omra {
namespace {

struct LastLine {
  std::string text;
};

void PrintTo(const LastLine& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

const LastLine kLastLines[] = {
    {"[12:00:00] Đã đóng cửa sổ cài đặt của lan@s1 — đã huỷ thay đổi."},
    {"[12:00:01] Thu quà: gặp ạ ọ ụ ỵ ỹ"},
    {"[12:00:02] ✔ Vòng 1 xong 🔥 ⚔ ▶ ■"},
    {"[12:00:03] Mua thành công: Giáp gỗ, Giày gỗ, Găng gỗ, Nhẫn gỗ, Dây chuyền gỗ, Ngọc bội gỗ, "
     "Yên ngựa gỗ, Cờ hiệu gỗ — tổng giá 1.234.567 bạc, còn lại quý giá ý gì"},
};

class LogEnd : public ::testing::TestWithParam<LastLine> {
 protected:
  test::HeadlessUi ui{true, ImVec2(1024, 640)};
  test::GlyphReader reader{*ImGui::GetIO().Fonts};
};

TEST_P(LogEnd, TheNewestLineIsPaintedWholeInsideTheView) {
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) lines.push_back("[11:59:00] dòng " + std::to_string(i));
  lines.push_back(GetParam().text);
  const auto body = [&] { test::in_window("w", [&] { log_list_ui(lines); }); };
  ui.settle(body, 6);

  const ImGuiWindow* list = test::active_window_named("log_lines");
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->ScrollMax.y, 0.0f) << "the lines fit without scrolling";
  EXPECT_EQ(list->Scroll.y, list->ScrollMax.y);

  const std::vector<test::GlyphReader::Glyph> glyphs = reader.glyphs(*list->DrawList);
  // The line's last word: on the last row of a wrapped line.
  const std::string& text = GetParam().text;
  const test::Painting last = test::find_painting(glyphs, text.substr(text.rfind(' ') + 1));
  ASSERT_TRUE(last.found());
  ASSERT_FALSE(glyphs.empty());
  float lowest = 0;
  for (const auto& g : glyphs)
    if (g.rect.Min.y >= last.rect.Min.y - 1) lowest = std::max(lowest, g.rect.Max.y);
  EXPECT_LE(lowest, list->InnerClipRect.Max.y) << "the newest line's lowest rows are cut off";
}

INSTANTIATE_TEST_SUITE_P(Lines, LogEnd, ::testing::ValuesIn(kLastLines));

}  // namespace
}  // namespace omra
