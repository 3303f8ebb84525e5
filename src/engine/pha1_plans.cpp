/*
 * Turns each Pha 1 state reply into a plan: the claim commands' arguments with their labels, or a
 * single idle line when nothing can be claimed. Each planner reads only its state and sends
 * nothing. A non-object state gives a plan with neither claims nor an idle line; plan_mail is the
 * exception and always yields one or the other.
 */
#include "engine/pha1_plans.h"

#include <cstdint>
#include <string>

#include "data/json_fields.h"
#include "data/saturating.h"
#include "engine/truth.h"

namespace omra {
namespace {

// Lookups chained through missing levels end at the empty object instead of failing.
const Json& object_or_empty(const Json& v, std::string_view key) {
  const Json& m = json_member(v, key);
  return m.is_object() ? m : empty_json_object();
}

// A key that is present but null counts as absent.
bool present_not_null(const Json& v, std::string_view key) {
  return v.is_object() && v.contains(key) && !v.at(std::string(key)).is_null();
}

}  // namespace

Pha1Plan plan_online_gifts(const Json& state) {
  Pha1Plan plan;
  // Unlike the other planners, an empty object also gives the empty plan.
  if (!state.is_object() || state.empty()) return plan;
  const std::int64_t online = json_i64(state, "giay");
  const std::int64_t window = json_i64(state, "quaHan");
  const Json& milestones = json_member(state, "moc");
  if (milestones.is_array()) {
    for (const Json& m : milestones) {
      const std::int64_t needed = json_i64(m, "giay");
      // Milestones with "tt" 2 are skipped whatever the time.
      if (json_i64(m, "tt") == 2) continue;
      // A gift with an expiry window can only be taken until the window after its milestone.
      if (window != 0 && online > sat_add(window, needed)) continue;
      // The online time must pass the milestone strictly; equal time waits.
      if (online <= needed) continue;
      const std::int64_t so = json_i64(m, "so");
      plan.claims.push_back({Json{{"moc", so}}, "Quà online mốc " + std::to_string(so) + " (" +
                                                    std::to_string(needed) + "s)"});
    }
  }
  if (plan.claims.empty())
    plan.idle_line = "  · Quà online: chưa tới mốc nào (đã online " + std::to_string(online) + "s)";
  return plan;
}

Pha1Plan plan_daily_gifts(const Json& state) {
  Pha1Plan plan;
  if (!state.is_object()) return plan;
  const Json& milestones = json_member(state, "moc");
  if (milestones.is_array()) {
    for (const Json& m : milestones) {
      // Only milestones that are claimable and not yet taken give a claim.
      if (!flag_on(json_member(m, "nhanDuoc")) || flag_on(json_member(m, "daNhan"))) continue;
      const Json& code = json_member(m, "ma");
      std::string name = json_string(m, "ten");
      if (name.empty()) name = json_string(m, "ma");
      // The code is sent as stored, even when it is absent or not a string.
      plan.claims.push_back({Json{{"ma", code}}, "Quà mỗi ngày " + name});
    }
  }
  if (plan.claims.empty())
    plan.idle_line = "  · Quà mỗi ngày: chưa mốc nào nhận được (nạp hôm nay " +
                     std::to_string(json_i64(state, "napHomNay")) + " Xu)";
  return plan;
}

Pha1Plan plan_welfare(const Json& state) {
  Pha1Plan plan;
  if (!state.is_object()) return plan;
  const Json& free_gift =
      object_or_empty(object_or_empty(object_or_empty(state, "tab"), "ngay"), "mienPhi");
  // A missing free-gift object also gives the "already taken" line.
  if (!free_gift.empty() && !flag_on(json_member(free_gift, "daNhan"))) {
    plan.claims.push_back({Json{{"tab", "ngay"}}, "Phúc lợi: quà miễn phí mỗi ngày"});
  } else {
    plan.idle_line = "  · Phúc lợi: quà miễn phí hôm nay đã nhận";
  }
  return plan;
}

Pha1Plan plan_mail(const Json& state) {
  Pha1Plan plan;
  const Json& mails = json_member(state, "mails");
  if (mails.is_array() && !mails.empty()) {
    std::int64_t with_attachment = 0;
    for (const Json& mail : mails) {
      if (!mail.is_object()) continue;
      // Any one of the three markers makes a mail count once.
      if (present_not_null(mail, "items") || flag_on(json_member(mail, "coQua")) ||
          present_not_null(mail, "attach"))
        with_attachment = sat_add(with_attachment, 1);
    }
    if (with_attachment > 0) {
      // One claim takes every attachment; only the label carries the count.
      plan.claims.push_back(
          {Json{{"loai", ""}}, "Thư: nhận đính kèm (" + std::to_string(with_attachment) + " thư)"});
    } else {
      plan.idle_line =
          "  · Thư: " + std::to_string(mails.size()) + " thư, không có đính kèm chờ nhận";
    }
    return plan;
  }
  // Reached for an absent, non-array or empty mail list.
  plan.idle_line = "  · Thư: trống (chưa đọc " +
                   std::to_string(json_i64(json_member(state, "chuaDoc"), "tong")) + ")";
  return plan;
}

Pha1Plan plan_checkin(const Json& state) {
  Pha1Plan plan;
  if (!state.is_object()) return plan;
  if (!flag_on(json_member(state, "hien"))) {
    // "capMo" is shown as JSON text, so a string value shows with its quotes; an absent one shows
    // "?".
    const std::string level = state.contains("capMo") ? dump_json(state.at("capMo")) : "?";
    plan.idle_line = "  · Điểm danh 8: chưa mở (cần cấp " + level + ")";
    return plan;
  }
  const std::int64_t days = json_i64(state, "dem");
  if (flag_on(json_member(state, "choNhan"))) {
    // Example: "dem" 3 claims day 4.
    const std::int64_t next = sat_add(days, 1);
    plan.claims.push_back(
        {Json{{"chon", 0}, {"ngay", next}}, "Điểm danh 8 ngày " + std::to_string(next)});
  } else {
    plan.idle_line = "  · Điểm danh 8: hôm nay đã điểm (" + std::to_string(days) + " ngày)";
  }
  return plan;
}

}  // namespace omra
