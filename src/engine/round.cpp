#include "engine/round.h"

#include <string>

#include "client/client.h"
#include "client/commands.h"
#include "engine/assistant.h"
#include "engine/extended_catalogue.h"
#include "engine/pha1_block.h"
#include "engine/phase_table.h"
#include "engine/phase_vars.h"
#include "engine/selection.h"
#include "records/account.h"
#include "records/auto_ctx.h"
#include "records/log.h"

namespace omra {
namespace {

// The account's copy follows the client's merged copy; a failed read leaves it as it is, and
// one that lands after the session changed stores nothing.
void refresh_account_player(Account& account, const AccountSession& session) {
  if (Result<JsonPtr> player = fetch_merged_player(*session.client); player && *player)
    store_player(account, session.stamp, std::move(*player));
}

}  // namespace

void run_round(const RoundPlan& plan, const std::shared_ptr<Account>& account,
               const std::shared_ptr<LogSink>& log, std::uint64_t round_number) {
  const std::string tag = account_tag(*account);
  const std::string number = std::to_string(round_number);
  log_line(log, tag, "— Vòng " + number + " · " + clock_hms() + " —");

  // One read of the session: a login storing a new one meanwhile never pairs the old client
  // with the new context.
  const AccountSession session = account_session(*account);
  const std::shared_ptr<Client>& client = session.client;
  const std::shared_ptr<AutoCtx>& ctx = session.ctx;
  if (!client || !ctx) {
    log_line(log, tag, "Vòng auto bỏ qua: acc chưa đăng nhập.");
    return;
  }

  refresh_account_player(*account, session);

  const JsonPtr settings = account_cfg(*account);
  const Json& cfg = *settings;
  const std::vector<std::string> selected = selected_tasks(cfg);
  const TaskSplit split = split_tasks(selected, is_extended_task);

  if (!split.assistant.empty()) run_assistant(*ctx, split.assistant, cfg);
  if (plan.extended_tasks)
    for (const std::string& code : split.extended) plan.extended_tasks(*ctx, code, cfg);
  run_pha1_block(*ctx, cfg);
  run_phase_drivers(plan.phases, *ctx, phase_vars(cfg));

  refresh_account_player(*account, session);
  log_line(
      log, tag,
      "✔ Vòng " + number + " xong (" + std::to_string(selected.size()) + " việc Trợ thủ đã chọn).");
}

}  // namespace omra
