// The look of a settings card: its dark text reads on every widget it holds in every state, its
// editors end on one right edge and its labels start on one left edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/settings_body.h"
#include "settings/settings_widgets.h"
#include "tests/settings/settings_test_data.h"
#include "tests/toolkit/drawn_glyphs.h"
#include "tests/toolkit/headless_ui.h"
#include "tests/ui_main/ui_test_support.h"

namespace omra {
namespace {

// Relative luminance and contrast ratio as WCAG 2 defines them.
double luminance(const ImVec4& c) {
  auto lin = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.x) + 0.7152 * lin(c.y) + 0.0722 * lin(c.z);
}

double contrast(const ImVec4& a, const ImVec4& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour with alpha painted over an opaque one.
ImVec4 over(const ImVec4& top, const ImVec4& below) {
  const float a = top.w;
  return ImVec4(top.x * a + below.x * (1 - a), top.y * a + below.y * (1 - a),
                top.z * a + below.z * (1 - a), 1);
}

TEST(SettingsCard, ItsTextReadsOnEveryStateOfItsWidgets) {
  test::HeadlessUi ui{false};
  const ImVec4 card = ImGui::ColorConvertU32ToFloat4(settings_ui::kCardFill);
  struct Pair {
    ImGuiCol text;
    ImGuiCol fill;
  };
  // Fields, drag boxes and combo boxes; buttons and a combo's arrow; the entries of an open
  // list; the list itself. Hints in empty fields too.
  const Pair pairs[] = {
      {ImGuiCol_Text, ImGuiCol_FrameBg},
      {ImGuiCol_Text, ImGuiCol_FrameBgHovered},
      {ImGuiCol_Text, ImGuiCol_FrameBgActive},
      {ImGuiCol_Text, ImGuiCol_Button},
      {ImGuiCol_Text, ImGuiCol_ButtonHovered},
      {ImGuiCol_Text, ImGuiCol_ButtonActive},
      {ImGuiCol_Text, ImGuiCol_Header},
      {ImGuiCol_Text, ImGuiCol_HeaderHovered},
      {ImGuiCol_Text, ImGuiCol_HeaderActive},
      {ImGuiCol_Text, ImGuiCol_PopupBg},
      {ImGuiCol_TextDisabled, ImGuiCol_FrameBg},
      {ImGuiCol_TextDisabled, ImGuiCol_FrameBgHovered},
      {ImGuiCol_TextDisabled, ImGuiCol_FrameBgActive},
  };
  ui.frame([&] {
    test::in_window("w", [&] {
      settings_ui::begin_card();
      for (const Pair& p : pairs) {
        // The list of a combo box is a window of its own, opaque over whatever is below.
        const ImVec4 below = p.fill == ImGuiCol_PopupBg ? ImVec4(0, 0, 0, 1) : card;
        const ImVec4 fill = over(ImGui::GetStyleColorVec4(p.fill), below);
        const ImVec4 ink = over(ImGui::GetStyleColorVec4(p.text), fill);
        EXPECT_GE(contrast(ink, fill), 4.5)
            << ImGui::GetStyleColorName(p.text) << " on " << ImGui::GetStyleColorName(p.fill);
      }
      settings_ui::end_card();
      // Outside the card the toolkit's theme is as it was.
      EXPECT_EQ(ImGui::GetColorU32(ImGuiCol_Text), IM_COL32(255, 255, 255, 255));
    });
  });
}

// One card with every kind of row editor, and the switch card with its sell row.
struct CardLayout : ::testing::Test {
  test::HeadlessUi ui;
  test::GlyphReader reader{*ImGui::GetIO().Fonts};
  std::unique_ptr<AppState> app = test::app_with({{"ana", "s1"}});
  Json working = Json::object();
  SettingsData data = test::test_data();
  std::vector<test::GlyphReader::Glyph> painted;
  // Right edge of what is painted in the card's button colour: a combo box's arrow.
  float arrow_right = -1;

  void SetUp() override {
    data.tasks = test::j(R"([{"ma":"t1","nhom":"dn","ten":"Việc 1","ts":[
        {"k":"a","t":"so","nhan":"Số lượt","don":"vòng"},
        {"k":"b","t":"so","nhan":"Số lần mỗi ngày"},
        {"k":"c","t":"chon","nhan":"Chọn","ds":[[1,"một"],[2,"hai"]]},
        {"k":"d","t":"text","nhan":"Tên"},
        {"k":"e","t":"so","nhan":"Giờ","don":"giờ mỗi ngày"}]}])")
                     .get<Json::array_t>();
    app->editor.settings_section = "dn";
    ui.settle(body());
  }

  std::function<void()> body() {
    return [this] {
      test::in_window("w", [&] {
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const int first = dl->VtxBuffer.Size;
        settings_body_ui(app->editor, working, {}, nullptr, data);
        painted = reader.glyphs(*dl, first);
        arrow_right = -1;
        for (int i = first; i < dl->VtxBuffer.Size; ++i)
          if (dl->VtxBuffer[i].col == colour::kCardButton)
            arrow_right = std::max(arrow_right, dl->VtxBuffer[i].pos.x);
      });
    };
  }

  // Where `text` is painted; with `row`, the painting on that item's row.
  float left_of(const std::string& text, const std::string& row = {}) const {
    std::vector<test::GlyphReader::Glyph> glyphs = painted;
    if (!row.empty()) {
      const std::vector<test::SeenItem> items = ui.items(row);
      EXPECT_FALSE(items.empty()) << row;
      if (items.empty()) return -1;
      const ImRect r = items[0].rect;
      std::erase_if(glyphs, [&](const test::GlyphReader::Glyph& g) {
        return g.rect.GetCenter().y < r.Min.y || g.rect.GetCenter().y > r.Max.y;
      });
    }
    const test::Painting p = test::find_painting(glyphs, text);
    EXPECT_TRUE(p.found()) << text;
    return p.rect.Min.x;
  }
  float right_of(const std::string& text) const {
    const test::Painting p = test::find_painting(painted, text);
    EXPECT_TRUE(p.found()) << text;
    return p.rect.Max.x;
  }
  float item_left(const std::string& label, std::size_t nth = 0) const {
    const std::vector<test::SeenItem> items = ui.items(label);
    EXPECT_GT(items.size(), nth) << label;
    return items.size() > nth ? items[nth].rect.Min.x : -1;
  }
  float item_right(const std::string& label, std::size_t nth = 0) const {
    const std::vector<test::SeenItem> items = ui.items(label);
    EXPECT_GT(items.size(), nth) << label;
    return items.size() > nth ? items[nth].rect.Max.x : -1;
  }
};

TEST_F(CardLayout, EditorsOfACardEndOnOneRightEdge) {
  // The text field is the measure; the number fields end there, with their unit or without.
  const float edge = item_right("##text");
  EXPECT_NEAR(right_of("vòng"), edge, 1.0f);
  EXPECT_NEAR(item_right("##so", 1), edge, 1.0f);
  EXPECT_NEAR(right_of("giờ mỗi ngày"), edge, 1.0f);
  // The combo box ends with its arrow, painted in the card's button colour.
  EXPECT_NEAR(arrow_right, edge, 1.0f);
  const float sell = item_right("##sell");
  EXPECT_NEAR(sell - item_left("##sell"), edge - item_left("##text"), 1.0f);
}

TEST_F(CardLayout, LabelsOfACardStartOnOneLeftEdge) {
  // The task card: its switch, then its rows' labels.
  const float task_edge = item_left("Việc 1##chon");
  for (const char* label : {"Số lượt", "Số lần mỗi ngày", "Chọn", "Tên", "Giờ"})
    EXPECT_NEAR(left_of(label), task_edge, 1.5f) << label;
  // The switch card: its switches in a grid, and the sell row below them.
  const std::string first =
      std::string(phase_switch_row("p3_xem_co_khi")->caption) + "##p3_xem_co_khi";
  EXPECT_NEAR(left_of(std::string(body_text::kSell), "##sell"), item_left(first), 1.5f);
  // The collection card: its switches and its threshold.
  app->editor.settings_section = "thu_thap";
  ui.settle(body());
  EXPECT_NEAR(left_of(std::string(body_text::kThreshold)),
              item_left("Quà online (nhận theo mốc giờ)##qua_online"), 1.5f);
}

}  // namespace
}  // namespace omra
