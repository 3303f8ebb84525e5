/*
 * Tests how the assistant's configuration becomes task lists, save arguments and log lines: the
 * chosen codes and their split into assistant and extended tasks, the save arguments, the lines
 * read from a pre-run check, and the phase-one switches with their defaults. fake_defaults returns
 * an object naming the code, so the test can see which tasks took defaults.
 */
#include "engine/assistant.h"

#include <gtest/gtest.h>

#include "engine/pha1_block.h"
#include "engine/selection.h"

namespace omra {
namespace {

Json fake_defaults(const std::string& code) {
  return Json{{"mac_dinh", code}};
}

TEST(Selection, SetRuleOverChonInKeyOrder) {
  const Json cfg{{"chon",
                  {{"b", 2},
                   {"a", "x"},
                   {"c", Json::array({0})},
                   {"z0", 0},
                   {"z1", false},
                   {"z2", ""},
                   {"z3", Json::array()},
                   {"z4", Json::object()},
                   {"z5", nullptr}}}};
  // Only "chon" members with a truthy value are chosen. 0, false, "", [], {} and null are not,
  // while the non-empty [0] is. Codes come out in key order, and a "chon" that is an array or a
  // non-object yields none.
  EXPECT_EQ(selected_tasks(cfg), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(selected_tasks(Json{{"chon", Json::array({"a"})}}).empty());
  EXPECT_TRUE(selected_tasks(Json("chon")).empty());

  // Each half keeps the input order, and codes the predicate accepts go to `extended`.
  const auto split = split_tasks({"a", "ext1", "b", "ext2"},
                                 [](std::string_view c) { return c.starts_with("ext"); });
  EXPECT_EQ(split.assistant, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(split.extended, (std::vector<std::string>{"ext1", "ext2"}));
}

TEST(AssistantSave, ArgumentsOverTheAssistantTasks) {
  const Json cfg{{"xu", {{"a", true}, {"b", "1"}, {"c", 2.0}, {"other", true}}},
                 {"ts", {{"a", {{"k", 1}}}, {"b", nullptr}}}};
  // Every chosen task becomes 1u in "chon". "xu" keeps only the given tasks whose switch is true
  // or a non-zero number: b's text "1" is dropped, c's 2.0 counts, and "other" is not a task.
  const Json args = assistant_save_args({"a", "b", "c"}, cfg, fake_defaults);
  const Json expected{{"phan", "mien"},
                      {"chon", {{"a", 1u}, {"b", 1u}, {"c", 1u}}},
                      {"xu", {{"a", 1u}, {"c", 1u}}},
                      // A stored null is kept as stored; only an absent entry takes the defaults.
                      {"ts", {{"a", {{"k", 1}}}, {"b", nullptr}, {"c", {{"mac_dinh", "c"}}}}}};
  EXPECT_TRUE(json_equal(args, expected)) << dump_json(args);

  // No "xu" member at all when none of the tasks has its extra switch on.
  const Json plain =
      assistant_save_args({"a"}, Json{{"xu", {{"a", 0}, {"b", true}}}}, fake_defaults);
  EXPECT_FALSE(plain.contains("xu"));
  // A task with no stored "ts" entry gets its arguments from the defaults function.
  EXPECT_EQ(plain["ts"]["a"], Json({{"mac_dinh", "a"}}));
}

TEST(AssistantCheck, EntriesFromKiemThenDsThenTopLevel) {
  // An entry shows "ten" when present, else "ma", and "chu" in place of "ly" when both exist.
  const Json entry_ten{{"ten", "Xây nhà"}, {"ma", "xay"}, {"chu", "thiếu gỗ"}, {"ly", "x"}};
  const Json entry_ma{{"ma", "xay"}, {"ly", "hết lượt"}};
  const struct {
    const char* name;
    Json result;
    std::vector<std::string> lines;
  } cases[] = {
      {"meta.kiem",
       Json{{"meta", {{"kiem", {entry_ten}}, {"ds", {entry_ma}}}}},
       {"  · Kiểm tra: Xây nhà — thiếu gỗ"}},
      {"empty kiem falls to ds",
       Json{{"meta", {{"kiem", Json::array()}, {"ds", {entry_ma}}}}},
       {"  · Kiểm tra: xay — hết lượt"}},
      {"top-level kiem",
       Json{{"meta", Json::object()}, {"kiem", {entry_ma, entry_ten}}},
       {"  · Kiểm tra: xay — hết lượt", "  · Kiểm tra: Xây nhà — thiếu gỗ"}},
      {"empty top-level kiem",
       Json{{"kiem", Json::array()}},
       {"  · Kiểm tra trước khi chạy: không có việc nào bị chặn"}},
      {"nothing", Json::object(), {"  · Kiểm tra trước khi chạy: không có việc nào bị chặn"}},
      {"not an object", Json(3), {"  · Kiểm tra trước khi chạy: không có việc nào bị chặn"}},
      {"entry not an object", Json{{"kiem", {7}}}, {"  · Kiểm tra:  — "}},
  };
  // The lookup order is meta.kiem if it is non-empty, then meta.ds, then top-level kiem. An empty
  // list or an unusable result gives the single nothing-blocked line. An entry that is not an
  // object still yields a line, with empty parts.
  for (const auto& c : cases) EXPECT_EQ(assistant_check_lines(c.result), c.lines) << c.name;
}

TEST(Pha1Working, SwitchesAndThreshold) {
  // With no input, seven switches are on and the appease threshold is 70, eight keys in all.
  const Json defaults = pha1_working(Json::object());
  for (const char* key :
       {"qua_online", "qua_moi_ngay", "diem_danh", "phuc_loi", "thu", "nhiem_vu", "an_dan"})
    EXPECT_EQ(defaults[key], true) << key;
  EXPECT_EQ(defaults["nguong_an_dan"], 70);
  EXPECT_EQ(defaults.size(), 8u);

  // A switch given as 0 turns off, but a non-number such as "x" leaves the default on. The
  // threshold passes through as given, even as text, and keys outside the known set are not
  // copied.
  const Json w = pha1_working(Json{{"vars", {{"thu", 0}, {"an_dan", "x"}, {"p2_tu_dong", false}}},
                                   {"nguong_an_dan", "55"}});
  EXPECT_EQ(w["thu"], false);
  EXPECT_EQ(w["an_dan"], true);
  EXPECT_EQ(w["nguong_an_dan"], "55");
  EXPECT_FALSE(w.contains("p2_tu_dong"));
}

}  // namespace
}  // namespace omra
