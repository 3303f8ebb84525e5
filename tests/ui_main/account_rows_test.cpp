/*
 * Checks the view helpers behind the account list and the server table: row colours by selection
 * and client, the four-item row menu, the online badge lines and the server code labels. Each
 * helper takes plain values, so no app state is built here.
 */
#include "ui_main/account_list.h"

#include <gtest/gtest.h>

#include "ui_main/server_table.h"

namespace omra {
namespace {

// The table shows that the user colour changes only with selection, the status colour only with
// whether a client exists, and the server colour stays one value, while the three texts pass
// through unchanged.
TEST(AccountRowView, ColoursFollowSelectionAndClient) {
  struct Case {
    bool has_client;
    bool selected;
    colour::Rgba user;
    colour::Rgba status;
  };
  const Case cases[] = {
      {false, false, 0xffd6eaf5, 0xff667a8a},
      {true, false, 0xffd6eaf5, 0xff4ac76a},
      {false, true, 0xff4cb6e8, 0xff667a8a},
      {true, true, 0xff4cb6e8, 0xff4ac76a},
  };
  for (const Case& c : cases) {
    const AccountRowView v = account_row_view("an", "s2", "Đã đăng nhập", c.has_client, c.selected);
    EXPECT_EQ(v.user, "an");
    EXPECT_EQ(v.server, "s2");
    EXPECT_EQ(v.status, "Đã đăng nhập");
    EXPECT_EQ(v.user_colour, c.user);
    EXPECT_EQ(v.server_colour, 0xff667a8au);
    EXPECT_EQ(v.status_colour, c.status);
  }
}

// Here the tag comes straight from user and server code, and it appears only in the first label.
TEST(AccountMenu, FourActionsInOrder) {
  const auto items = account_menu_items(account_tag("an", "s2"));
  EXPECT_EQ(items[0].label, "⚙ Cài đặt — an@s2");
  EXPECT_EQ(items[0].action, "settings");
  EXPECT_EQ(items[1].label, "Đăng nhập");
  EXPECT_EQ(items[1].action, "login");
  EXPECT_EQ(items[2].label, "Đăng xuất");
  EXPECT_EQ(items[2].action, "logout");
  EXPECT_EQ(items[3].label, "Xoá acc");
  EXPECT_EQ(items[3].action, "remove");
}

// The server code is upper-cased in the name line, and an empty name still keeps the " · "
// separator. With both flags false, the badge reads offline and has no round line even though the
// round count is 7. The largest 64-bit round count prints in full.
TEST(OnlineBadge, Cases) {
  BadgeView v = online_badge_view("Lý Long", "s2", true, true, 0);
  EXPECT_EQ(v.name_line, "Lý Long · S2");
  EXPECT_EQ(v.online, "● online");
  ASSERT_TRUE(v.round_line.has_value());
  EXPECT_EQ(*v.round_line, "▶ Đang auto · vòng 0");  // started, first round not begun yet

  v = online_badge_view("", "e1", false, false, 7);
  EXPECT_EQ(v.name_line, " · E1");
  EXPECT_EQ(v.online, "○ offline");
  EXPECT_FALSE(v.round_line.has_value());  // a stopped account shows no round line

  v = online_badge_view("A", "s1", true, true, 18446744073709551615u);
  EXPECT_EQ(*v.round_line, "▶ Đang auto · vòng 18446744073709551615");
}

// The four known lower-case codes get "CODE · name". Any other code comes back upper-cased with no
// name, and the empty code stays empty.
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
