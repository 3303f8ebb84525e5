#pragma once
// The user, password and server rows that both account forms begin with: the add-account form
// of the side panel and the registration window. Each form keeps its own texts and hands them
// in.

#include <string>
#include <string_view>

namespace omra {

struct AccountFields {
  std::string& user;
  std::string& password;
  std::string& server;
};

// The widest of the three rows' labels.
float account_fields_label_width();

// Drawing: three rows of a form grid whose labels take `column`, the fields `width`; their ids
// are "##<id>_user", "##<id>_password" and "##<id>_server". The password is masked. True when
// Enter was pressed in the user or password field.
bool account_fields_ui(std::string_view id, AccountFields fields, float column, float width);

}  // namespace omra
