// The main window at its smallest size (1024 x 640) with texts longer than their cells: a long
// user name, a character, city and guild name with emoji, a ten-digit army. Read back from the
// painted glyphs: each cell's text is painted whole or ends with "…" before the next cell, and
// hovering it shows the whole text; a figure is never cut but written shorter, with the exact
// figure on hover.

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>

#include "tests/support/account_player.h"
#include "tests/toolkit/drawn_glyphs.h"
#include "tests/toolkit/headless_ui.h"
#include "ui_main/main_window.h"
#include "ui_main/texts.h"
#include "ui_test_support.h"

namespace omra {
namespace {

constexpr const char* kUser = "nguyenvanthanhlong2024";
constexpr const char* kName = "Trần Thị Ngọc Ánh 🐉🔥";
constexpr const char* kCity = "Thành Phố Bên Bờ Sông Hương";
constexpr const char* kGuild = "Bang Hội Những Người Anh Em Thiện Lành";
constexpr const char* kServer = "máy-chủ-thử-nghiệm-số-hai";

class LongTexts : public ::testing::Test {
 protected:
  LongTexts() {
    test::put_player(
        *app->accounts[0],
        std::make_shared<const Json>(Json{
            {"name", kName},
            {"level", 41},
            {"guild", kGuild},
            {"cities",
             Json::array({Json{
                 {"name", kCity},
                 {"isMain", true},
                 {"soldiers", Json::array({Json{{"soldierId", 1000}, {"count", 1234567890}}})}}})},
        }));
    // A server the table does not know shows its code upper-cased.
    app->account_form.add_server = kServer;
  }

  std::function<void()> body() {
    return [this] {
      FrameContext fc;
      update(*app, fc);
    };
  }

  std::vector<test::GlyphReader::Glyph> glyphs_of(std::string_view window) const {
    ImGuiWindow* w = test::active_window_named(window);
    return w == nullptr ? std::vector<test::GlyphReader::Glyph>{} : reader.glyphs(*w->DrawList);
  }

  // What the tooltip shows after the pointer rests on `p`.
  std::u32string tooltip_at(ImVec2 p) {
    ui.move_mouse(p);
    ui.settle(body());
    return reader.tooltip();
  }

  // The text painted in `window` ends with "…" right of which nothing of it runs past
  // `next` (the left edge of the next cell's painting), and its hover shows `whole`.
  void expect_cut(std::string_view window, const std::string& text, float next,
                  const std::string& whole) {
    SCOPED_TRACE(text);
    const test::Painting p = test::find_painting(glyphs_of(window), text);
    ASSERT_TRUE(p.found()) << "not painted";
    EXPECT_TRUE(p.cut) << "painted whole: " << test::utf8_of(p.text);
    EXPECT_LT(p.rect.Max.x, next);
    EXPECT_TRUE(tooltip_at(p.rect.GetCenter()) == test::GlyphReader::shown(whole))
        << "the hover shows \"" << test::utf8_of(tooltip_at(p.rect.GetCenter())) << '"';
  }

  float left_of(std::string_view window, const std::string& text) const {
    const test::Painting p = test::find_painting(glyphs_of(window), text);
    return p.found() ? p.rect.Min.x : -1;
  }

  test::HeadlessUi ui{true, ImVec2(1024, 640)};
  test::GlyphReader reader{*ImGui::GetIO().Fonts};
  std::unique_ptr<AppState> app = test::app_with({{kUser, "s1"}});
};

TEST_F(LongTexts, TheAccountListCutsTheNameAndShowsTheTagThenTheHint) {
  ui.settle(body());
  expect_cut("account_rows", kUser, left_of("account_rows", "s1"),
             std::string(kUser) + "@s1" + std::string(text::kRowHover));
}

TEST_F(LongTexts, SummaryTextsEndWithAnEllipsisInTheirBoxes) {
  ui.settle(body());
  const float second_column = left_of("central_panel", "Xu:");
  ASSERT_GT(second_column, 0);
  expect_cut("central_panel", std::string(kName) + " - 42", second_column,
             std::string(kName) + " - 42");
  expect_cut("central_panel", kCity, second_column, kCity);
  expect_cut("central_panel", kGuild, second_column, kGuild);
}

TEST_F(LongTexts, ANameLineLongerThanTheSummaryIsCutBeforeTheOnlineMark) {
  const std::string name = std::string(kName) +
                           " Đại Tướng Quân Vô Địch Thiên Hạ Đệ Nhất Kiếm "
                           "Khách Của Vùng Đất Phương Nam Xa Xôi";
  Json player = *account_player(*app->accounts[0]);
  player["name"] = name;
  test::put_player(*app->accounts[0], std::make_shared<const Json>(player));
  ui.settle(body());
  const std::string line = name + " · S1";
  expect_cut("central_panel", line, left_of("central_panel", "○ offline"), line);
}

TEST_F(LongTexts, ATenDigitArmyIsWrittenShorterWithTheExactFigureOnHover) {
  ui.settle(body());
  const std::vector<test::GlyphReader::Glyph> glyphs = glyphs_of("central_panel");
  const test::Painting shorter = test::find_painting(glyphs, "1,23 tỷ");
  ASSERT_TRUE(shorter.found());
  EXPECT_FALSE(shorter.cut);
  EXPECT_LT(shorter.rect.Max.x, left_of("central_panel", "Đao Thuẫn Binh:"));
  EXPECT_TRUE(tooltip_at(shorter.rect.GetCenter()) == test::GlyphReader::shown("1.234.567.890"));
}

TEST_F(LongTexts, TheServerBoxOfTheFormCutsItsLabel) {
  ui.settle(body());
  // The form's server box ends where the side panel's groups end.
  ImGuiWindow* side = test::active_window_named("##side_panel");
  ASSERT_NE(side, nullptr);
  expect_cut("##side_panel", "MÁY-CHỦ-THỬ-NGHIỆM-SỐ-HAI", side->InnerRect.Max.x,
             "MÁY-CHỦ-THỬ-NGHIỆM-SỐ-HAI");
}

}  // namespace
}  // namespace omra
