// The registration window's choices and its "Đăng ký".

#include "ui_main/registration.h"

#include <gtest/gtest.h>

#include "client/endpoints.h"
#include "data/json_fields.h"
#include "ui_test_support.h"

namespace omra {
namespace {

using test::app_with;
using test::count_lines_ending;

// Profession has its own labels for 0 to 2, while 5, -1, 13, 16 and 17 give the 0 label; region
// names 5 and 16 but gives the 0 label for -1 and 17.
TEST(RegistrationLabels, OutOfTableValuesShowTheDefaults) {
  struct Case {
    std::int64_t value;
    const char* profession;
    const char* region;
  };
  const Case cases[] = {
      {0, "Giáp sĩ · Võ Lực", "Kinh Châu"},   {1, "Chân nhân · Trí Mưu", "Đông Doanh"},
      {2, "Đạo sĩ · Nội Chính", "Đông Lỗ"},   {5, "Giáp sĩ · Võ Lực", "Hoài Phương"},
      {-1, "Giáp sĩ · Võ Lực", "Kinh Châu"},  {13, "Giáp sĩ · Võ Lực", "Kinh Châu"},
      {16, "Giáp sĩ · Võ Lực", "Quỷ Phương"}, {17, "Giáp sĩ · Võ Lực", "Kinh Châu"},
  };
  for (const Case& c : cases) {
    // Streaming c.value names the failing input in the message.
    EXPECT_EQ(profession_label(c.value), c.profession) << c.value;
    EXPECT_EQ(region_label(c.value), c.region) << c.value;
  }
  EXPECT_EQ(gender_label(1), "Nam");
  EXPECT_EQ(gender_label(0), "Nữ");
  // Only 1 gives "Nam"; 0, 2 and any other value give "Nữ".
  EXPECT_EQ(gender_label(2), "Nữ");
}

TEST(LordChoices, NameTrimmedNumbersAsTheyAre) {
  auto app = app_with({});
  // The spaces and the tab around the name are trimmed, while gender, profession and area go out
  // as stored.
  app->registration.reg_name = "  Lý Long \t";
  app->registration.reg_gender = 0;
  app->registration.reg_profession = 7;
  app->registration.reg_area = 0;  // shown as "Kinh Châu", but 0 is stored and sent
  const Json choices = lord_choices(app->registration);
  // The expected text lists the keys in alphabetical order, and the name has no surrounding
  // whitespace.
  EXPECT_EQ(dump_json(choices), R"({"gioi_tinh":0,"nghe":7,"ten":"Lý Long","vung":0})");
  for (const char* k : {"gioi_tinh", "nghe", "vung"}) {
    // Each number must be a signed integer, not an unsigned one.
    EXPECT_TRUE(choices[k].is_number_integer() && !choices[k].is_number_unsigned()) << k;
  }
}

TEST(RequestRegistration, EmptyUserDoesNothingAndKeepsTheWindow) {
  auto app = app_with({});
  app->registration.register_open = true;
  // No user was entered, so it returns false with no account added and nothing logged.
  EXPECT_FALSE(request_registration(*app));
  EXPECT_TRUE(app->registration.register_open);
  EXPECT_TRUE(app->accounts.empty());
  EXPECT_TRUE(test::log_lines(*app).empty());
}

TEST(RequestRegistration, AddsStoresChoicesLogsAndCloses) {
  test::GameOrigin origin;
  auto app = app_with({{"x", "s1"}});
  app->registration.register_open = true;
  app->registration.reg_user = "mới";
  app->registration.reg_password = "p";
  app->registration.reg_server = "s2";
  app->registration.reg_name = " Tên ";
  EXPECT_TRUE(request_registration(*app));
  // Success closes the window, appends the account, selects its index 1 and stores the choices
  // under "tao_nv".
  EXPECT_FALSE(app->registration.register_open);
  ASSERT_EQ(app->accounts.size(), 2u);
  EXPECT_EQ(app->selected, 1u);
  const Json cfg = clone_account_cfg(*app->accounts[1]);
  EXPECT_EQ(json_string(cfg["tao_nv"], "ten"), "Tên");
  EXPECT_EQ(count_lines_ending(*app, "] Đang đăng ký tài khoản mới ..."), 1u);
  // One request reaches the registration endpoint.
  EXPECT_TRUE(origin.server.wait_for(builtin_endpoints().path("registration"), 1));
}

TEST(RequestRegistration, SameAccountTwiceReplacesItsChoices) {
  test::GameOrigin origin;
  auto app = app_with({});
  app->registration.reg_user = "u";
  app->registration.reg_server = "s1";
  app->registration.reg_name = "Một";
  ASSERT_TRUE(request_registration(*app));
  // The window is opened again, since the first request closed it.
  app->registration.register_open = true;
  app->registration.reg_name = "Hai";
  app->registration.reg_area = 4;
  ASSERT_TRUE(request_registration(*app));
  // The same user and server reuse the existing entry, so there is still one account, and its
  // stored choices are the second set.
  ASSERT_EQ(app->accounts.size(), 1u);
  const Json cfg = clone_account_cfg(*app->accounts[0]);
  EXPECT_EQ(json_string(cfg["tao_nv"], "ten"), "Hai");
  EXPECT_EQ(json_i64(cfg["tao_nv"], "vung"), 4);
  // Each request logs its own line and sends its own request, so both counts are 2.
  EXPECT_EQ(count_lines_ending(*app, "] Đang đăng ký tài khoản u ..."), 2u);
  EXPECT_TRUE(origin.server.wait_for(builtin_endpoints().path("registration"), 2));
}

}  // namespace
}  // namespace omra
