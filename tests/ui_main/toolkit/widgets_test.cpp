// Drawing helpers in headless frames with the real fonts: a fixed-size cell keeps its text
// inside itself, and one that had to cut its text shows all of it on hover; a figure is
// written shorter instead, with the exact figure on hover.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/ui_main/toolkit/drawn_glyphs.h"
#include "tests/ui_main/toolkit/headless_ui.h"
#include "ui_main/toolkit/format.h"
#include "ui_main/toolkit/widgets.h"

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

}  // namespace
}  // namespace omra
