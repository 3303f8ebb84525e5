/*
 * Pure builders of display data: a row's texts and colours, the row menu's four items, the
 * user@server tag and an online badge's lines. Nothing here reads or changes the application
 * record; each function turns its arguments into strings and colours that the drawing code shows.
 */
#include "ui_main/account_list.h"

#include "ui_main/texts.h"
#include "ui_main/toolkit/format.h"

namespace omra {

AccountRowView account_row_view(std::string_view user, std::string_view server, std::string status,
                                bool has_client, bool selected) {
  AccountRowView v;
  v.user = std::string(user);
  v.user_colour = selected ? colour::kAmber : colour::kCream;
  v.server = std::string(server);
  v.server_colour = colour::kGreyBrown;
  v.status = std::move(status);
  v.status_colour = has_client ? colour::kGreen : colour::kGreyBrown;
  return v;
}

std::array<MenuItem, 4> account_menu_items(std::string_view tag) {
  return {{
      {fill_template(text::kMenuSettings, {tag}), kActionSettings},
      {std::string(text::kMenuLogin), kActionLogin},
      {std::string(text::kMenuLogout), kActionLogout},
      {std::string(text::kMenuRemove), kActionRemove},
  }};
}

std::string account_tag(std::string_view user, std::string_view server) {
  // For example, user "an" on server "s1" gives "an@s1".
  return fill_template("{}@{}", {user, server});
}

BadgeView online_badge_view(std::string_view name, std::string_view server, bool has_client,
                            bool running, std::uint64_t round_counter) {
  BadgeView v;
  // The server is upper-cased in the name line, and the round line is filled only while running,
  // so it stays empty otherwise.
  v.name_line = fill_template(text::kBadgeName, {name, upper_text(server)});
  v.online = std::string(has_client ? text::kOnline : text::kOffline);
  if (running) v.round_line = fill_template(text::kRoundLine, {std::to_string(round_counter)});
  return v;
}

}  // namespace omra
