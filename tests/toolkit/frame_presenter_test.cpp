// An idle window lays its frame out at every repaint request but renders it only when it
// differs from the one on screen: the renderer counts what reaches it.

#include <gtest/gtest.h>

#include <string>

#include "tests/toolkit/headless_ui.h"
#include "toolkit/frame_presenter.h"

namespace omra {
namespace {

class Presenter : public ::testing::Test {
 protected:
  test::HeadlessUi ui;
  int rendered = 0;
  FramePresenter presenter{[this](ImDrawData&) { ++rendered; }};

  // One frame of a window of the given size showing `text`; true when it was rendered.
  bool show(const std::string& text, ImVec2 size = ImVec2(1280, 800)) {
    ImGui::GetIO().DisplaySize = size;
    ui.frame([&] { test::in_window("w", [&] { ImGui::TextUnformatted(text.c_str()); }); });
    return presenter.present(*ImGui::GetDrawData());
  }
};

TEST_F(Presenter, AnUnchangedFrameIsNotRenderedAndAChangedOneIs) {
  EXPECT_TRUE(show("Vòng 1"));
  EXPECT_EQ(rendered, 1);
  // A new window may take a frame or two to settle its layout.
  for (int i = 0; i < 3 && show("Vòng 1"); ++i) {
  }
  const int settled = rendered;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(show("Vòng 1"));
  EXPECT_EQ(rendered, settled);

  EXPECT_TRUE(show("Vòng 2"));  // a new log line from another thread
  EXPECT_EQ(rendered, settled + 1);
  EXPECT_FALSE(show("Vòng 2"));
  EXPECT_TRUE(show("Vòng 2", ImVec2(1024, 640)));  // the window was resized
  for (int i = 0; i < 3 && show("Vòng 2", ImVec2(1024, 640)); ++i) {
  }
  EXPECT_FALSE(show("Vòng 2", ImVec2(1024, 640)));
  EXPECT_GE(rendered, settled + 2);
}

TEST_F(Presenter, AFrameIsRenderedAgainWhenTheScreenLostIt) {
  for (int i = 0; i < 4; ++i) show("Vòng 1");
  const int before = rendered;
  EXPECT_FALSE(show("Vòng 1"));
  presenter.invalidate();  // the window was uncovered
  EXPECT_TRUE(show("Vòng 1"));
  EXPECT_FALSE(show("Vòng 1"));
  EXPECT_EQ(rendered, before + 1);
}

}  // namespace
}  // namespace omra
