// The registration window's choices and its "Đăng ký".

#include "ui_main/registration.h"

#include "app/login_jobs.h"
#include "app/lord_tables.h"
#include "app/registry.h"
#include "records/account.h"
#include "records/log.h"
#include "toolkit/format.h"
#include "ui_main/texts.h"

namespace omra {

// Joins the profession's class and attribute with a middle dot: class "A" and attribute "B" give
// "A · B".
std::string profession_label(std::int64_t profession) {
  const Profession& p = profession_of(profession);
  return fill_template("{} · {}", {p.class_name, p.attribute});
}

std::string region_label(std::int64_t area) {
  return std::string(region_name(area));
}

std::string gender_label(std::int64_t gender) {
  return std::string(gender_name(gender));
}

Json lord_choices(const RegistrationForm& reg) {
  return Json{{"ten", std::string(trim_blanks(reg.reg_name))},
              {"gioi_tinh", reg.reg_gender},
              {"nghe", reg.reg_profession},
              {"vung", reg.reg_area}};
}

// An empty user name does nothing and leaves the window open. add_account returns the index of the
// new or existing account, which becomes the selection, and the lord choices are written into its
// config before spawn_register is called.
bool request_registration(AppState& app) {
  RegistrationForm& reg = app.registration;
  if (reg.reg_user.empty()) return false;
  const std::size_t i = add_account(app, reg.reg_user, reg.reg_password, reg.reg_server);
  app.selected = i;
  const std::shared_ptr<Account> account = app.accounts[i];
  const Json choices = lord_choices(reg);
  account->cfg.edit([&](Json& cfg) {
    // A config that is not an object is replaced by an empty object so the "tao_nv" member can be
    // set; other members of an object config are kept.
    if (!cfg.is_object()) cfg = Json::object();
    cfg["tao_nv"] = choices;
  });
  log_line(app.log, std::nullopt, fill_template(text::kRegistering, {account->user}));
  spawn_register(app.log, account);
  reg.register_open = false;
  return true;
}

}  // namespace omra
