// Drawing helpers in headless frames with the real fonts: a fixed-size cell keeps its text
// inside itself, and one that had to cut its text shows all of it on hover.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/ui_main/toolkit/headless_ui.h"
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

  bool tooltip_shown() const {
    ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
    return tip != nullptr && tip->Active;
  }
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

}  // namespace
}  // namespace omra
