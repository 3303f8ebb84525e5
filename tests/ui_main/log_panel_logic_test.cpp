// Which lines of the log the log section shows for the selection and the filter.

#include "ui_main/log_panel.h"

#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace omra {
namespace {

using test::app_with;

TEST(VisibleLogLines, Filter) {
  auto app = app_with({{"an", "s1"}, {"an", "s2"}});
  log_line(app->log, std::nullopt, "chung");
  log_line(app->log, std::string("an@s1"), "một");
  log_line(app->log, std::string("an@s2"), "hai");
  log_line(app->log, std::string("an@s10"), "mười");

  auto ends = [](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.substr(l.rfind(' ') + 1));
    return out;
  };
  struct Case {
    bool show_all;
    std::size_t selected;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {true, 0, {"chung", "một", "hai", "mười"}},
      {false, 0, {"chung", "một"}},  // same user on another server stays apart
      {false, 1, {"chung", "hai"}},
      {false, 9, {"chung"}},  // nothing selected: only lines of no account
  };
  for (const Case& c : cases) {
    app->log_show_all = c.show_all;
    app->selected = c.selected;
    EXPECT_EQ(ends(visible_log_lines(*app)), c.shown) << c.show_all << " " << c.selected;
  }
}

TEST(VisibleLogLines, EmptyLog) {
  auto app = app_with({{"a", "s1"}});
  app->log_show_all = false;
  EXPECT_TRUE(visible_log_lines(*app).empty());
}

}  // namespace
}  // namespace omra
