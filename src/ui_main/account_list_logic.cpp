// The account list's rows and the four actions of its menu.

#include "ui_main/account_list.h"

#include "app/login_jobs.h"
#include "app/registry.h"
#include "client/client.h"
#include "client/login.h"
#include "data/detached_thread.h"
#include "records/account.h"
#include "records/log.h"
#include "toolkit/format.h"
#include "ui_main/texts.h"

namespace omra {
namespace {

// Automatic play stops first, then the session is taken out of the account, so the account holds
// no client from here on; the logout request runs on a detached thread that owns the client, and
// the frame does not wait for it.
void log_out(AppState& app, const std::shared_ptr<Account>& account) {
  stop_auto(app, account);
  AccountSession session = take_session(*account);
  if (session.client) {
    start_detached_or_abort([client = std::move(session.client)] { logout_job(client); });
  }
  // The context goes with the local session at once rather than at the end of the function.
  session.ctx.reset();
  account->status.set(std::string(kStatusLoggedOut));
  const std::string tag = account_tag(*account);
  log_line(app.log, tag, fill_template(text::kLoggedOut, {tag}));
}

// Needs `row` below the number of accounts, which carry_out_account_action checks; the shared
// pointer copied here keeps the account alive for the tag and the log line after it leaves the
// list.
void remove_account(AppState& app, std::size_t row) {
  const std::shared_ptr<Account> account = app.accounts[row];
  stop_auto(app, account);
  // Its client is not logged out, but no login in flight may store a session into it, and its
  // keep-alive ends: nothing in the list refers to that session any more.
  advance_session_generation(*account);
  if (const std::shared_ptr<Client> client = account_client(*account)) {
    client->keepalive_stop->store(true);
  }
  app.accounts.erase(app.accounts.begin() + static_cast<std::ptrdiff_t>(row));
  // The selection is pulled back when it falls past the end: 3 accounts with row 2 selected,
  // remove row 2, and the selection becomes 1; a selection of 0 stays 0 even when the list
  // empties.
  if (app.selected != 0 && app.selected >= app.accounts.size()) --app.selected;
  const std::string tag = account_tag(*account);
  log_line(app.log, tag, fill_template(text::kRemoved, {tag}));
}

}  // namespace

// Pure mapping: the user is amber when selected and cream otherwise, and the status is green only
// when the account has a client.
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

AccountRowView account_row(const AppState& app, std::size_t row) {
  const Account& a = *app.accounts[row];
  // Needs `row` below the number of accounts; the status string is copied on each draw.
  return account_row_view(a.user, a.server, a.status.get(), account_has_client(a),
                          app.selected == row);
}

void select_row(AppState& app, std::size_t row) {
  // Rows out of range are ignored, so nothing is selected and the form keeps its contents.
  if (row >= app.accounts.size()) return;
  const Account& a = *app.accounts[row];
  app.selected = row;
  app.account_form = AccountForm{a.user, a.password, a.server};
}

std::array<MenuItem, 4> account_menu_items(std::string_view tag) {
  // Only the settings label carries the tag; the ids pair each label with the action that
  // carry_out_account_action dispatches on.
  return {{
      {fill_template(text::kMenuSettings, {tag}), kActionSettings},
      {std::string(text::kMenuLogin), kActionLogin},
      {std::string(text::kMenuLogout), kActionLogout},
      {std::string(text::kMenuRemove), kActionRemove},
  }};
}

void carry_out_account_action(AppState& app, const PendingAction& action) {
  // The row is checked again against the current list; an unknown id does nothing, and the
  // settings action also moves the selection to that row.
  if (action.row >= app.accounts.size()) return;
  const std::shared_ptr<Account> account = app.accounts[action.row];
  if (action.id == kActionSettings) {
    app.selected = action.row;
    open_account_settings(app, action.row);
  } else if (action.id == kActionLogin) {
    spawn_login(app.log, account);
  } else if (action.id == kActionLogout) {
    log_out(app, account);
  } else if (action.id == kActionRemove) {
    remove_account(app, action.row);
  }
}

}  // namespace omra
