// Drawing helpers in headless frames with the real fonts: a fixed-size cell keeps its text
// inside itself, cut only between whole characters, and one that had to cut its text shows all
// of it on hover, wrapped within the window; a figure is written shorter instead, with the
// exact figure on hover; Esc closes an open combo list.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/toolkit/drawn_glyphs.h"
#include "tests/toolkit/headless_ui.h"
#include "toolkit/format.h"
#include "toolkit/widgets.h"

namespace omra {
namespace {

struct CellCase {
  std::string text;
  ImVec2 size;
  bool centred;
  bool cut;  // too long for the cell
};

void PrintTo(const CellCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

// The army grid's label cell, a settings row's label box and a short label.
const CellCase kCells[] = {
    {"Yêu Tộc Trường Kích Binh:", ImVec2(118, 15), true, true},
    {"Man Tộc Trường Kích Binh:", ImVec2(118, 15), true, true},
    {"Số lượng lính tối đa mỗi lần huấn luyện", ImVec2(170, 20), false, true},
    {"Cung Thủ:", ImVec2(118, 15), true, false},
};

class CellText : public ::testing::TestWithParam<CellCase> {
 protected:
  test::HeadlessUi ui;
  ImVec2 origin;
  ImRect drawn;  // bounds of the vertices the cell added

  void body() {
    test::in_window("cells", [this] {
      ImGui::SetCursorScreenPos(ImVec2(40, 40));
      origin = ImGui::GetCursorScreenPos();
      ImDrawList* dl = ImGui::GetWindowDrawList();
      const int first = dl->VtxBuffer.Size;
      ui::cell_text(GetParam().text, 0xff000000, GetParam().size, GetParam().centred);
      drawn = ImRect(ImVec2(FLT_MAX, FLT_MAX), ImVec2(-FLT_MAX, -FLT_MAX));
      for (int i = first; i < dl->VtxBuffer.Size; ++i) drawn.Add(dl->VtxBuffer[i].pos);
      ImGui::Dummy(ImVec2(10, 10));  // something else to hover
    });
  }

  bool tooltip_shown() const { return test::shown_tooltip() != nullptr; }
};

TEST_P(CellText, StaysInsideItsCellAndShowsACutTextOnHover) {
  const CellCase& c = GetParam();
  auto frame = [this] { body(); };
  ui.settle(frame);
  ASSERT_LT(drawn.Min.x, drawn.Max.x) << "nothing drawn";
  EXPECT_GE(drawn.Min.x, origin.x);
  EXPECT_LE(drawn.Max.x, origin.x + c.size.x);

  ui.move_mouse(ImVec2(origin.x + c.size.x / 2, origin.y + c.size.y / 2));
  ui.settle(frame);
  EXPECT_EQ(tooltip_shown(), c.cut);
  ui.move_mouse(ImVec2(origin.x + c.size.x + 200, origin.y + 200));
  ui.settle(frame);
  EXPECT_FALSE(tooltip_shown());
}

INSTANTIATE_TEST_SUITE_P(Cells, CellText, ::testing::ValuesIn(kCells));

// Boxes and selectable cells, read back from the painted glyphs.
class Boxes : public ::testing::Test {
 protected:
  test::HeadlessUi ui;
  test::GlyphReader reader{*ImGui::GetIO().Fonts};
  ImRect box;
  std::vector<test::GlyphReader::Glyph> painted;

  // A frame that draws `cell` at (40, 40) and reads what it painted; `box` is its item's
  // rectangle.
  std::function<void()> body(const std::function<void()>& cell) {
    return [this, cell] {
      test::in_window("boxes", [&] {
        ImGui::SetCursorScreenPos(ImVec2(40, 40));
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const int first = dl->VtxBuffer.Size;
        cell();
        box = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        painted = reader.glyphs(*dl, first);
      });
    };
  }
  void draw(const std::function<void()>& cell) { ui.settle(body(cell)); }

  std::u32string painted_text() const {
    std::u32string out;
    for (const auto& g : painted) out += g.c;
    return out;
  }

  bool inside_box() const {
    for (const auto& g : painted)
      if (g.rect.Min.x < box.Min.x || g.rect.Max.x > box.Max.x) return false;
    return true;
  }

  // The tooltip's text with the pointer on the box; empty when none shows.
  std::u32string hover(const std::function<void()>& cell) {
    ui.move_mouse(box.GetCenter());
    draw(cell);
    const std::u32string shown = reader.tooltip();
    ui.move_mouse(ImVec2(-100, -100));
    return shown;
  }
};

TEST_F(Boxes, AFigureIsWrittenShorterWhenItDoesNotFitNeverCut) {
  struct Case {
    std::int64_t figure;
    ImVec2 size;
    const char* painted;
  };
  // The army's 52-wide box in size 11, the summary's 105-wide box in size 12.
  const Case cases[] = {
      {1'234'567'890, ImVec2(52, 15), "1,23 tỷ"},
      {123'456'789, ImVec2(52, 15), "123,4 triệu"},
      {1'234'567'890, ImVec2(105, 16), "1.234.567.890"},
      {999'999, ImVec2(52, 15), "999.999"},
      // Where no form in tỷ fits, a larger unit, before a figure would be cut into another one.
      {9'223'372'036'854'775'807, ImVec2(52, 15), "9,22 tỷ tỷ"},
      {9'223'372'036'854'775'807, ImVec2(105, 16), "9.223.372.036,85 tỷ"},
      {1'234'567'890'123'456, ImVec2(52, 15), "1,23 triệu tỷ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.figure);
    const std::string exact = group_thousands(c.figure);
    const std::vector<std::string> forms = shorter_forms("{}", {c.figure});
    ImFont* font = c.size.x < 100 ? ui.fonts().size11 : ui.fonts().size12;
    const auto cell = [&] {
      ui::figure_box(exact, forms, c.size, 0xffd8d8d8, 2, 0xff222222, font);
    };
    draw(cell);
    EXPECT_TRUE(painted_text() == test::GlyphReader::shown(c.painted))
        << test::utf8_of(painted_text());
    EXPECT_TRUE(inside_box());
    const std::u32string tip = hover(cell);
    if (exact == c.painted) {
      EXPECT_TRUE(tip.empty());
    } else {
      EXPECT_TRUE(tip == test::GlyphReader::shown(exact)) << test::utf8_of(tip);
    }
  }
}

// A box too narrow for even the shortest form shows its beginning and "…", never digits that
// read as a smaller number, and the exact figure on hover.
TEST_F(Boxes, AFigureWithNoFormThatFitsEndsWithAnEllipsis) {
  const std::int64_t figure = 9'223'372'036'854'775'807;
  const std::string exact = group_thousands(figure);
  const std::vector<std::string> forms = shorter_forms("{}", {figure});
  ASSERT_EQ(forms.back(), "9 tỷ tỷ");
  const auto cell = [&] {
    ui::figure_box(exact, forms, ImVec2(20, 15), 0xffd8d8d8, 2, 0xff222222, ui.fonts().size11);
  };
  draw(cell);
  const test::Painting p = test::find_painting(painted, forms.back());
  ASSERT_TRUE(p.found()) << test::utf8_of(painted_text());
  EXPECT_TRUE(p.cut);
  EXPECT_TRUE(inside_box());
  EXPECT_TRUE(hover(cell) == test::GlyphReader::shown(exact));
}

TEST_F(Boxes, ATextTooLongForItsBoxEndsWithAnEllipsisAndShowsWholeOnHover) {
  const std::string text = "Bang Hội Những Người Anh Em Thiện Lành";
  const auto cell = [&] {
    ui::value_box(text, ImVec2(105, 16), 0xffd8d8d8, 2, 0xff222222, ui.fonts().size12);
  };
  draw(cell);
  const test::Painting p = test::find_painting(painted, text);
  ASSERT_TRUE(p.found());
  EXPECT_TRUE(p.cut);
  EXPECT_TRUE(inside_box());
  EXPECT_TRUE(hover(cell) == test::GlyphReader::shown(text));
}

TEST_F(Boxes, ASelectableCellKeepsItsLabelCutsItsTextAndShowsItsHover) {
  const std::string name = "nguyenvanthanhlong2024";
  bool clicked = false;
  const auto cell = [&] {
    clicked |= ui::selectable_cell(name, false, ImVec2(96, 17), 0xffd6eaf5, ui.fonts().strong,
                                   "nguyenvanthanhlong2024@s1");
  };
  draw(cell);
  const test::Painting p = test::find_painting(painted, name);
  ASSERT_TRUE(p.found());
  EXPECT_TRUE(p.cut);
  EXPECT_TRUE(inside_box());
  EXPECT_EQ(painted_text().find(U'n', p.text.size()), std::u32string::npos)
      << "the label painted a second time";
  EXPECT_TRUE(hover(cell) == test::GlyphReader::shown("nguyenvanthanhlong2024@s1"));
  ASSERT_TRUE(ui.click(name, body(cell)));
  EXPECT_TRUE(clicked);
}

// However narrow the room, "…" follows whole characters: never a letter without its marks,
// half a joined emoji sequence, or one letter of a flag.
TEST_F(Boxes, AnEllipsisNeverSplitsWhatReadsAsOneCharacter) {
  struct Case {
    std::vector<std::string> clusters;  // the text, as a reader sees its characters
  };
  const Case cases[] = {
      {{"N", "g", "u", "y", "e\u0302\u0303", "n", " ", "T", "h", "i\u0323"}},
      {{"👩\u200D🦰", "👨\u200D👩\u200D👧", "👍🏻", "❤\uFE0F", "1\uFE0F\u20E3", "x"}},
      {{"🇻🇳", "🇺🇸", "🇯🇵", "🇻🇳"}},
      {{"a", "\u0301\u0302", "b"}},  // a mark that no letter carries is its own character
  };
  const float widths[] = {8, 14, 20, 26, 32, 38, 44, 52, 60, 70};
  // What painting a text shows, as read back.
  const auto paint = [&](const std::string& s) {
    draw([&] { ui::text(s, 0xff222222, ui.fonts().body); });
    return painted_text();
  };
  for (const Case& c : cases) {
    std::string text;
    std::vector<std::u32string> allowed;  // what painting each whole-character prefix shows
    for (const std::string& cluster : c.clusters) {
      allowed.push_back(paint(text));
      text += cluster;
    }
    const std::u32string whole = paint(text);
    SCOPED_TRACE(text);
    for (float width : widths) {
      SCOPED_TRACE(width);
      draw([&] {
        ui::value_box(text, ImVec2(width, 16), 0xffd8d8d8, 2, 0xff222222, ui.fonts().body);
      });
      std::u32string shown = painted_text();
      if (shown == whole) continue;  // it fits whole
      ASSERT_FALSE(shown.empty());
      ASSERT_EQ(shown.back(), U'\u2026') << test::utf8_of(shown);
      shown.pop_back();
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), shown), allowed.end())
          << "cut inside a character: " << test::utf8_of(shown);
    }
  }
}

// A hover text wider than the window wraps inside it instead of running off its edge.
TEST_F(Boxes, AHoverTextWiderThanTheWindowWrapsWithinIt) {
  std::string name;
  for (int i = 0; i < 23; ++i) name += "Nguyễn Văn ";
  name += "Hùng";  // 230 characters
  const auto cell = [&] {
    ui::value_box(name, ImVec2(105, 16), 0xffd8d8d8, 2, 0xff222222, ui.fonts().body);
  };
  draw(cell);
  ui.move_mouse(box.GetCenter());
  draw(cell);
  const ImGuiWindow* tip = test::shown_tooltip();
  ASSERT_NE(tip, nullptr);
  const float display = ImGui::GetIO().DisplaySize.x;
  EXPECT_GE(tip->Pos.x, 0.0f);
  EXPECT_LE(tip->Pos.x + tip->Size.x, display);
  EXPECT_GT(tip->Size.y, 2 * ImGui::GetFontSize()) << "not wrapped";
  EXPECT_TRUE(reader.tooltip() == test::GlyphReader::shown(name)) << "not all of it shows";
}

TEST_F(Boxes, EscClosesAnOpenComboList) {
  const auto cell = [&] {
    ui::close_popup_on_escape();
    ui::combo_box("##list", "một", 150, [] {
      ImGui::Selectable("một");
      ImGui::Selectable("hai");
    });
  };
  draw(cell);
  ui.move_mouse(box.GetCenter());
  ImGuiIO& io = ImGui::GetIO();
  io.MouseDown[0] = true;
  ui.frame(body(cell));
  io.MouseDown[0] = false;
  ui.settle(body(cell));
  ASSERT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) << "the list did not open";
  io.KeysDown[ImGuiKey_Escape] = true;
  ui.frame(body(cell));
  io.KeysDown[ImGuiKey_Escape] = false;
  ui.settle(body(cell));
  EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
}

}  // namespace
}  // namespace omra
