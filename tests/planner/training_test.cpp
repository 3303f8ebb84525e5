/*
 * Tests training_task, which walks (soldier id, target) pairs. It first needs a barracks of type
 * 23 or 24, no running queue and at least one positive target. It skips targets already met or
 * unaffordable, quotes a batch with training_quote_state and then sends soldier_train. It stops
 * after the first target that reaches a training command, even a refused one. The fixture preloads
 * soldier costs and a default quote reply.
 */
#include "planner/training.h"

#include <limits>

#include "data/json_fields.h"
#include "tests/planner/city_player.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

class TrainingTest : public ContextFixture {
 protected:
  TrainingTest() : ContextFixture(StartingPlayer::none) {
    Json rules;
    // The cases hold no wood yet still train soldier 1000, so neither the text wood cost nor the
    // zero gold cost limits the batch; food alone does.
    rules["soldierCost"]["1000"] = {{"food", 10}, {"gold", 0}, {"wood", "5"}};
    rules["soldierCost"]["1001"] = {{"iron", 2}};
    rules["soldierCost"]["1003"] = Json::object();
    set_rules(rules);
    server.script("training_quote_state",
                  FakeReply::json({{"ok", true}, {"result", {{"meta", {{"food", 100}}}}}}));
  }
  // A city with a barracks, some soldiers of 1000 and the resources.
  void city(Json resources, int have = 0, int barracks = 23) {
    set_player(city_player({{barracks, 1, 5}}, std::move(resources),
                           Json{{"soldiers", {{{"soldierId", 1000}, {"count", have}}}}}));
  }
};

TEST_F(TrainingTest, BatchIsNeedCappedByResourcesAndTwenty) {
  // Batch is the smallest of target minus held, food divided by 10, and 20. For example 50 wanted
  // with 40 held gives 10, 370 food allows 37 and is capped to 20, and 79 food allows 7. Text
  // "7.5e1" reads as 75 food and gives 7; non-numeric, too small or negative holdings give the
  // not-enough line.
  const struct {
    const char* name;
    Json resources;
    int have;
    std::int64_t want;
    std::int64_t batch;  // 0: the not-enough line
  } cases[] = {
      {"ten missing", Json{{"food", 100000}}, 40, 50, 10},
      {"resources for 37: twenty", Json{{"food", 370}}, 0, 500, 20},
      {"resources for 7", Json{{"food", 79}}, 0, 500, 7},
      {"held as decimal text", Json{{"food", "7.5e1"}}, 0, 500, 7},
      {"held of another kind", Json{{"food", Json::array()}}, 0, 500, 0},
      {"resources for none", Json{{"food", 9}}, 0, 500, 0},
      {"negative holding", Json{{"food", -100}}, 0, 500, 0},
  };
  for (const auto& c : cases) {
    reset();
    city(c.resources, c.have);
    training_task(ctx, {{1000, c.want}});
    if (c.batch == 0) {
      EXPECT_EQ(take_lines(),
                (Lines{"  · Huấn luyện: Trường Kích Binh — chưa đủ tài nguyên cho 1 lính"}))
          << c.name;
      EXPECT_TRUE(sent().empty()) << c.name;
      continue;
    }
    const std::string what = std::to_string(c.batch) + " Trường Kích Binh";
    EXPECT_EQ(take_lines(), (Lines{"  · Huấn luyện: báo giá " + what + ": {\"food\":100}",
                                   "  ✔ Huấn luyện: " + what + " — xong"}))
        << c.name;
    EXPECT_EQ(
        sent(),
        (Sent{{"training_quote_state", {{"cityId", 1}, {"soldierId", 1000}, {"amount", c.batch}}},
              {"soldier_train", {{"soldierId", 1000}, {"amount", c.batch}}}}))
        << c.name;
  }
}

TEST_F(TrainingTest, WalksTargetsUntilOneTrains) {
  // Trace: 1002 with target 0 logs nothing; 1000 target 40 with 40 held is met; 1000 target 50 has
  // no food. Then 1001 needs 2 iron each, so 6 iron allows 3, which trains, and 1003 is never
  // tried.
  city(Json{{"food", 0}, {"iron", 6}}, 40);
  training_task(ctx, {{1002, 0}, {1000, 40}, {1000, 50}, {1001, 10}, {1003, 5}});
  EXPECT_EQ(take_lines(),
            (Lines{"  · Huấn luyện: Trường Kích Binh đã đủ mục tiêu 40 (đang có 40) — bỏ qua",
                   "  · Huấn luyện: Trường Kích Binh — chưa đủ tài nguyên cho 1 lính",
                   "  · Huấn luyện: báo giá 3 Đao Thuẫn Binh: {\"food\":100}",
                   "  ✔ Huấn luyện: 3 Đao Thuẫn Binh — xong"}));
  EXPECT_EQ(sent().size(), 2u);
}

TEST_F(TrainingTest, EmptyCostTrainsWithoutResourceCheck) {
  city(Json::object());
  training_task(ctx, {{1003, 500}, {1063, 5}});
  // 1003's empty cost allows the full capped batch of 20; 1063 has no cost entry and trains
  // exactly its target of 5.
  EXPECT_EQ(sent().back(), (SentCommand{"soldier_train", {{"soldierId", 1003}, {"amount", 20}}}));
  reset();
  training_task(ctx, {{1063, 5}});  // no cost listed at all
  EXPECT_EQ(sent().back(), (SentCommand{"soldier_train", {{"soldierId", 1063}, {"amount", 5}}}));
}

TEST_F(TrainingTest, QuoteFailureMovesToTheNextTarget) {
  city(Json{{"food", 1000}, {"iron", 1000}});
  // The handler fails the quote only for soldier 1000, so the task logs the error and moves on to
  // 1001, whose meta of 5 is printed as is.
  server.script_handler("training_quote_state", [](const RecordedRequest& r) {
    if (json_i64(json_member(*r.json, "args"), "soldierId") == 1000)
      return FakeReply::json({{"ok", false}, {"message", "Hết hạn"}});
    return FakeReply::json({{"ok", true}, {"result", {{"meta", 5}}}});
  });
  refuse("train", "Hàng chờ đầy");
  training_task(ctx, {{1000, 5}, {1001, 5}, {1003, 5}});
  EXPECT_EQ(take_lines(), (Lines{"  ! Lỗi tính giá huấn luyện: Hết hạn",
                                 "  · Huấn luyện: báo giá 5 Đao Thuẫn Binh: 5",
                                 "  ! Huấn luyện: 5 Đao Thuẫn Binh bị từ chối: Hàng chờ đầy"}));
  // The three commands are the failed quote for 1000, the quote for 1001 and its refused train;
  // 1003 is not tried.
  EXPECT_EQ(sent().size(), 3u);  // a refused training still ends the call
}

TEST_F(TrainingTest, SkipsWithoutBarracksQueueOrTargets) {
  // A null soldierTrain counts as no queue while 0 counts as running, and targets of 0 or below
  // count as no targets.
  const struct {
    const char* name;
    Json player;
    TrainingTargets targets;
    const char* line;
  } cases[] = {
      {"no barracks",
       city_player({{13, 5, 2}}),
       {{1000, 5}},
       "  · Huấn luyện: chưa có Trại lính (23/24) — bỏ qua"},
      {"no player",
       Json::object(),
       {{1000, 5}},
       "  · Huấn luyện: chưa có Trại lính (23/24) — bỏ qua"},
      {"queue running",
       city_player({{23, 1, 5}}, Json::object(), Json{{"soldierTrain", 0}}),
       {{1000, 5}},
       "  · Huấn luyện: hàng chờ đang chạy — bỏ qua"},
      {"null queue is none; no targets",
       city_player({{24, 1, 5}}, Json::object(), Json{{"soldierTrain", nullptr}}),
       {},
       "  · Huấn luyện: không có mục tiêu nào đặt"},
      {"only non-positive targets",
       city_player({{24, 1, 5}}),
       {{1000, 0}, {1001, -5}},
       "  · Huấn luyện: không có mục tiêu nào đặt"},
  };
  for (const auto& c : cases) {
    reset();
    set_player(c.player);
    training_task(ctx, c.targets);
    EXPECT_EQ(take_lines(), Lines{c.line}) << c.name;
    EXPECT_TRUE(sent().empty()) << c.name;
  }
}

TEST_F(TrainingTest, HostileCountsStayDefined) {
  set_player(
      city_player({{24, 1, 5}}, Json{{"food", 1e308}},
                  Json{{"soldiers",
                        {{{"soldierId", 1000}, {"count", std::numeric_limits<std::int64_t>::min()}},
                         {{"soldierId", 1000}, {"count", -1}}}}}));
  // Held counts of the int64 minimum and -1 and a target of the int64 maximum must not overflow;
  // the batch still comes out at 20, ending the call before id -4.
  training_task(ctx, {{1000, std::numeric_limits<std::int64_t>::max()}, {-4, 3}});
  EXPECT_EQ(sent().back(), (SentCommand{"soldier_train", {{"soldierId", 1000}, {"amount", 20}}}));
  reset();
  set_player(city_player({{24, 1, 5}}));
  training_task(ctx, {{-4, 3}});
  // An id without a name prints as # plus the id; with no cost listed, the 3 asked are quoted in
  // full.
  EXPECT_EQ(take_lines().front(), "  · Huấn luyện: báo giá 3 #-4: {\"food\":100}");
}

}  // namespace
}  // namespace omra::test
