/*
 * Runs the five Pha 1 collection tasks through one shared path: each task names the command roles
 * for its state query and its claim, and a pure planner turns the query's state into claims or an
 * idle line. The gateway sends the commands; nothing is kept between calls.
 */
#include "engine/pha1_tasks.h"

#include <string_view>

#include "engine/gateway.h"
#include "engine/pha1_plans.h"

namespace omra {
namespace {

// One query, then the plan's claims; a claim counts as made whatever its outcome, so a refusal
// never adds the nothing-to-claim line.
void run_plan_task(const AutoCtx& ctx, std::string_view query_role, const Json& query_args,
                   std::string_view claim_role, Pha1Plan (*plan_of)(const Json&)) {
  // Each role is resolved to the account's command name at the time of the call, and the returned
  // state goes straight to the planner with no checks of its own.
  const Json state = query_action(ctx, ctx_command_name(ctx, query_role), query_args);
  Pha1Plan plan = plan_of(state);
  for (const Pha1Claim& claim : plan.claims)
    run_action(ctx, ctx_command_name(ctx, claim_role), claim.args, claim.label);
  if (plan.idle_line) ctx_log(ctx, *plan.idle_line);
}

}  // namespace

void online_gifts_task(const AutoCtx& ctx) {
  run_plan_task(ctx, "online_gift_state", Json::object(), "online_gift_claim", plan_online_gifts);
}

void daily_gifts_task(const AutoCtx& ctx) {
  run_plan_task(ctx, "daily_gift_state", Json::object(), "daily_gift_claim", plan_daily_gifts);
}

void welfare_task(const AutoCtx& ctx) {
  run_plan_task(ctx, "welfare_state", Json::object(), "welfare_claim", plan_welfare);
}

void mail_task(const AutoCtx& ctx) {
  run_plan_task(ctx, "mail_list", Json{{"loai", ""}}, "mail_claim_all", plan_mail);
}

void checkin_task(const AutoCtx& ctx) {
  run_plan_task(ctx, "check_in_state", Json::object(), "check_in", plan_checkin);
}

}  // namespace omra
