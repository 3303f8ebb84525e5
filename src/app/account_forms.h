#pragma once
// The window's two account forms: the side panel's add-account form and the registration
// window. Start-up fills both from the first account; after that only the window writes them.

#include <cstdint>
#include <string>

#include "app/lord_tables.h"

namespace omra {

// The add-account form: the account "Đăng nhập" logs in, and what "Đăng ký" starts from.
struct AccountForm {
  std::string add_user;
  std::string add_password;
  std::string add_server = "s1";
};

// The registration window: the new account and the lord it is to get.
struct RegistrationForm {
  std::string reg_user;
  std::string reg_password;
  std::string reg_server = "s1";
  std::string reg_name;
  std::int64_t reg_gender = kDefaultLordGender;
  std::int64_t reg_profession = kDefaultLordProfession;
  std::int64_t reg_area = kDefaultLordRegion;
  // The window is shown.
  bool register_open = false;
};

}  // namespace omra
