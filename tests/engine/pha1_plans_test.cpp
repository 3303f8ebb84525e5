/*
 * Tests the five Pha 1 planners: online gifts, daily gifts, welfare, mail and check-in. Each
 * planner turns a queried state Json into a Pha1Plan, which holds the claims to send and an
 * optional idle log line. Each test builds a table of Case rows, runs one planner on each row's
 * state and hands the result to expect_plan, which compares the claims by position and the idle
 * line exactly. The last test feeds every planner states built from extreme numbers and numeric
 * text, and requires each planner still to produce either a claim or an idle line.
 */
#include "engine/pha1_plans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace omra {
namespace {

// One expected planner outcome. The claims are compared in order, so their order here must match
// the planner's. An idle of nullopt means the planner must log nothing when it claims nothing.
struct Case {
  const char* name;
  Json state;
  std::vector<std::pair<Json, std::string>> claims;  // args, label
  std::optional<std::string> idle;
};

void expect_plan(const Case& c, const Pha1Plan& plan) {
  SCOPED_TRACE(c.name);
  // ASSERT rather than EXPECT, so that a count mismatch ends the case before the index loop below
  // reads past either vector.
  ASSERT_EQ(plan.claims.size(), c.claims.size());
  for (std::size_t i = 0; i < c.claims.size(); ++i) {
    // Args are compared with json_equal, and the dumped args in the failure message show what the
    // planner actually built.
    EXPECT_TRUE(json_equal(plan.claims[i].args, c.claims[i].first))
        << dump_json(plan.claims[i].args);
    EXPECT_EQ(plan.claims[i].label, c.claims[i].second);
  }
  // The optionals are compared whole, so a line where none is expected fails, and so does a
  // missing line where one is expected.
  EXPECT_EQ(plan.idle_line, c.idle);
}

// Builds one online-gift milestone with the three keys the planner reads: so is its number, giay
// its seconds and tt its state.
Json milestone(std::int64_t so, std::int64_t seconds, std::int64_t state) {
  return Json{{"so", so}, {"giay", seconds}, {"tt", state}};
}

// Online gifts. With giay 600 and quaHan 0 only the 300s milestone is claimed, because reaching
// exactly 600 does not count. A quaHan of 100 leaves the 300s milestone, which is 300s behind,
// outside the window; a quaHan of 300 keeps it inside. A tt of 2 is skipped while a tt of 1 is
// still claimed. Numeric text reads as numbers, and a milestone not yet reached does not end the
// scan.
TEST(OnlineGifts, Cases) {
  const Json three =
      Json::array({milestone(1, 300, 0), milestone(2, 600, 0), milestone(3, 900, 0)});
  // Idle line when nothing is claimable; it reports the giay that was read.
  const std::string none600 = "  · Quà online: chưa tới mốc nào (đã online 600s)";
  const std::vector<Case> cases = {
      {"past milestone only, equal not past",
       {{"giay", 600}, {"quaHan", 0}, {"moc", three}},
       {{Json{{"moc", 1}}, "Quà online mốc 1 (300s)"}},
       std::nullopt},
      {"window expired", {{"giay", 600}, {"quaHan", 100}, {"moc", three}}, {}, none600},
      {"inside window",
       {{"giay", 600}, {"quaHan", 300}, {"moc", three}},
       {{Json{{"moc", 1}}, "Quà online mốc 1 (300s)"}},
       std::nullopt},
      {"taken never claimed",
       {{"giay", 1000}, {"moc", Json::array({milestone(1, 300, 2), milestone(2, 600, 1)})}},
       {{Json{{"moc", 2}}, "Quà online mốc 2 (600s)"}},
       std::nullopt},
      {"unreached does not stop the scan",
       {{"giay", 500}, {"moc", Json::array({milestone(9, 900, 0), milestone(1, 100, 0)})}},
       {{Json{{"moc", 1}}, "Quà online mốc 1 (100s)"}},
       std::nullopt},
      {"numeric text read as numbers",
       {{"giay", "700"}, {"moc", Json::array({{{"so", "4"}, {"giay", "600"}, {"tt", "0"}}})}},
       {{Json{{"moc", 4}}, "Quà online mốc 4 (600s)"}},
       std::nullopt},
      {"moc not an array",
       {{"giay", 5}, {"moc", "x"}},
       {},
       "  · Quà online: chưa tới mốc nào (đã online 5s)"},
      {"empty object is silent", Json::object(), {}, std::nullopt},
      {"not an object is silent", Json::array(), {}, std::nullopt},
      {"huge window saturates",
       {{"giay", 10},
        {"quaHan", INT64_MAX},
        {"moc", Json::array({milestone(1, INT64_MAX, 0), milestone(2, 5, 0)})}},
       {{Json{{"moc", 2}}, "Quà online mốc 2 (5s)"}},
       std::nullopt},
  };
  // Each case runs the planner on its own state, so no case depends on another.
  for (const auto& c : cases) expect_plan(c, plan_online_gifts(c.state));
}

// Daily gifts. A milestone is claimed when nhanDuoc is true or a nonzero number, but not the text
// "1", and daNhan is off. Its ma is copied unchanged into the args, even a number or an object,
// and is sent as null when missing. The label uses ten, falls back to ma, and is empty for an
// object ma. The idle line reports napHomNay and shows 0 when it is missing.
TEST(DailyGifts, Cases) {
  // A null name leaves ten out of the milestone entirely, which exercises the label's fallback to
  // ma.
  auto m = [](Json reach, Json taken, Json name, Json code) {
    Json v{{"nhanDuoc", reach}, {"daNhan", taken}, {"ma", code}};
    if (!name.is_null()) v["ten"] = name;
    return v;
  };
  const std::vector<Case> cases = {
      {"reachable not taken",
       {{"moc", Json::array({m(true, 0, "Mốc 1", "m1"), m(true, true, "Mốc 2", "m2"),
                             m(true, 1, "Mốc 3", "m3"), m("1", false, "Mốc 4", "m4")})}},
       {{Json{{"ma", "m1"}}, "Quà mỗi ngày Mốc 1"}},
       std::nullopt},
      {"code copied unchanged, name falls back to code",
       {{"moc", Json::array({m(1, false, "", 7), m(2.5, nullptr, nullptr, Json::object())})}},
       {{Json{{"ma", 7}}, "Quà mỗi ngày 7"}, {Json{{"ma", Json::object()}}, "Quà mỗi ngày "}},
       std::nullopt},
      {"missing code sent as null",
       {{"moc", Json::array({{{"nhanDuoc", true}}})}},
       {{Json{{"ma", nullptr}}, "Quà mỗi ngày "}},
       std::nullopt},
      {"nothing reachable",
       {{"napHomNay", 250}, {"moc", Json::array({m(false, 0, "a", "a")})}},
       {},
       "  · Quà mỗi ngày: chưa mốc nào nhận được (nạp hôm nay 250 Xu)"},
      {"failed query",
       Json::object(),
       {},
       "  · Quà mỗi ngày: chưa mốc nào nhận được (nạp hôm nay 0 Xu)"},
      {"not an object is silent", "x", {}, std::nullopt},
  };
  for (const auto& c : cases) expect_plan(c, plan_daily_gifts(c.state));
}

// Welfare. The single claim is made when tab.ngay.mienPhi is a non-empty object whose daNhan is
// missing, false or text. A numeric daNhan, an empty mienPhi and every malformed shape give the
// already-taken line instead. Only a state that is not an object stays silent.
TEST(Welfare, Cases) {
  const Pha1Claim claim{Json{{"tab", "ngay"}}, "Phúc lợi: quà miễn phí mỗi ngày"};
  const std::string taken = "  · Phúc lợi: quà miễn phí hôm nay đã nhận";
  // Wraps the given value at tab.ngay.mienPhi, so each case varies only that object.
  auto with = [](Json free) { return Json{{"tab", {{"ngay", {{"mienPhi", free}}}}}}; };
  const std::vector<Case> cases = {
      {"no daNhan is claimed", with({{"x", 1}}), {{claim.args, claim.label}}, std::nullopt},
      {"daNhan false", with({{"daNhan", false}}), {{claim.args, claim.label}}, std::nullopt},
      {"daNhan text counts off",
       with({{"daNhan", "1"}}),
       {{claim.args, claim.label}},
       std::nullopt},
      {"daNhan on", with({{"daNhan", 1}}), {}, taken},
      {"empty mienPhi", with(Json::object()), {}, taken},
      {"mienPhi not an object", with(Json::array({1})), {}, taken},
      {"tab not an object", {{"tab", 3}}, {}, taken},
      {"failed query", Json::object(), {}, taken},
      {"not an object is silent", 5, {}, std::nullopt},
  };
  for (const auto& c : cases) expect_plan(c, plan_welfare(c.state));
}

// Mail. At most one claim-all request is sent, with loai "", and its label counts mails with an
// attachment. From the second case, an empty items list and an attach key both count, while a null
// items, a text coQua and non-object entries do not. The idle line counts every entry, non-objects
// included. An empty, non-array or non-object state gives the empty line with chuaDoc.tong, 0 when
// it is missing, so mail is never silent.
TEST(Mail, Cases) {
  const Json plain = {{"title", "a"}};
  const std::vector<Case> cases = {
      {"one with coQua",
       {{"mails", Json::array({plain, {{"coQua", 1}}, plain})}},
       {{Json{{"loai", ""}}, "Thư: nhận đính kèm (1 thư)"}},
       std::nullopt},
      {"items empty list counts, null does not, attach counts",
       {{"mails", Json::array({{{"items", Json::array()}},
                               {{"items", nullptr}},
                               {{"attach", "x"}},
                               {{"coQua", "1"}},
                               7})}},
       {{Json{{"loai", ""}}, "Thư: nhận đính kèm (2 thư)"}},
       std::nullopt},
      {"no attachments",
       {{"mails", Json::array({plain, plain, 3})}},
       {},
       "  · Thư: 3 thư, không có đính kèm chờ nhận"},
      {"empty list",
       {{"mails", Json::array()}, {"chuaDoc", {{"tong", 4}}}},
       {},
       "  · Thư: trống (chưa đọc 4)"},
      {"mails not an array", {{"mails", Json::object()}}, {}, "  · Thư: trống (chưa đọc 0)"},
      {"not an object", nullptr, {}, "  · Thư: trống (chưa đọc 0)"},
  };
  for (const auto& c : cases) expect_plan(c, plan_mail(c.state));
}

// Check-in. A claim is made when hien and choNhan are on, with chon 0 and ngay set to dem + 1: dem
// 3 gives day 4. A text hien counts as off. A numeric capMo prints bare, a text capMo prints as
// JSON with its quotes, and a missing one prints ?.
TEST(Checkin, Cases) {
  const std::vector<Case> cases = {
      {"waiting",
       {{"hien", true}, {"choNhan", true}, {"dem", 3}},
       {{Json{{"chon", 0}, {"ngay", 4}}, "Điểm danh 8 ngày 4"}},
       std::nullopt},
      {"done today",
       {{"hien", 1}, {"choNhan", 0}, {"dem", 5}},
       {},
       "  · Điểm danh 8: hôm nay đã điểm (5 ngày)"},
      {"not open, number level",
       {{"hien", false}, {"capMo", 12}},
       {},
       "  · Điểm danh 8: chưa mở (cần cấp 12)"},
      {"not open, text level",
       {{"hien", "1"}, {"capMo", "12"}},
       {},
       "  · Điểm danh 8: chưa mở (cần cấp \"12\")"},
      {"failed query", Json::object(), {}, "  · Điểm danh 8: chưa mở (cần cấp ?)"},
      {"day count saturates",
       {{"hien", true}, {"choNhan", 1.0}, {"dem", INT64_MAX}},
       {{Json{{"chon", 0}, {"ngay", INT64_MAX}}, "Điểm danh 8 ngày 9223372036854775807"}},
       std::nullopt},
      {"not an object is silent", Json::array(), {}, std::nullopt},
  };
  for (const auto& c : cases) expect_plan(c, plan_checkin(c.state));
}

// Every member at the edges of what a number can be: the sums and the counts saturate, and the
// sanitizer build proves no undefined arithmetic on the way.
TEST(Pha1Plans, HostileNumbersSaturate) {
  // Integer limits, unsigned max, huge and negative-zero doubles, and numeric text beyond int64 or
  // at its minimum, each paired with every other value.
  const Json edges = Json::array({INT64_MAX, INT64_MIN, UINT64_MAX, 1e300, -1e300, -0.0,
                                  "99999999999999999999", "-9223372036854775808"});
  for (const Json& a : edges) {
    for (const Json& b : edges) {
      // One milestone and mail entry carrying an edge value under every key that any of the
      // planners reads.
      const Json m{{"so", a}, {"giay", b}, {"tt", a}, {"nhanDuoc", a}, {"daNhan", b}, {"ma", a}};
      const Json state{{"giay", a},
                       {"quaHan", b},
                       {"napHomNay", a},
                       {"dem", b},
                       {"hien", a},
                       {"choNhan", b},
                       {"capMo", a},
                       {"moc", Json::array({m, m})},
                       {"mails", Json::array({m})},
                       {"chuaDoc", {{"tong", b}}}};
      // Loops over the five planner functions, so every planner sees every pair of edge values.
      for (auto plan :
           {plan_online_gifts, plan_daily_gifts, plan_welfare, plan_mail, plan_checkin}) {
        const Pha1Plan p = plan(state);
        // Because every state here is an object, each planner must either claim or say why it did
        // not, whatever the numbers are.
        EXPECT_TRUE(!p.claims.empty() || p.idle_line.has_value()) << dump_json(state);
      }
    }
  }
  // A double dem far beyond int64 clamps, so the day in the label is INT64_MAX.
  const Json top{{"hien", true}, {"choNhan", true}, {"dem", 1e300}};
  EXPECT_EQ(plan_checkin(top).claims.at(0).label, "Điểm danh 8 ngày 9223372036854775807");
}

}  // namespace
}  // namespace omra
