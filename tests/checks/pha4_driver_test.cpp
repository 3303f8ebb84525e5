/*
 * Runs the Pha 4 check against the fake server and compares the requests and report lines. The
 * beacon tower, map NPC, garrison and sub-city reads report counts taken from their replies. The
 * map NPC refresh at index 0 is sent only when both the tile and refresh switches are on and the
 * read gave a positive free count. The march switch sends nothing in any case here: without
 * generals it skips, and with generals it reports that no destination is configured.
 */
#include <gtest/gtest.h>

#include "checks/drivers.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

const char* const kHeader = "— Pha 4: Quân sự & thế giới —";

const Json kWithGenerals = Json::parse(R"({"generals": [{"gi": 1}]})");
const Json kNoGenerals = Json::parse(R"({"generals": []})");

class Pha4Driver : public ContextFixture {};

// The longer of the two alert lists gives 5, the empty sub-city list falls back to the three
// targets, and the refused refresh writes an error line.
TEST_F(Pha4Driver, EverySwitchOnAgainstTheServer) {
  load_player(kNoGenerals);
  reply_meta("beacon_tower", {{"alerts", {1, 2}}, {"list", {1, 2, 3, 4, 5}}});
  reply_meta("map_npc", {{"free", 1}, {"tiles", {1, 2, 3}}});
  refuse("map_npc_refresh", "Hết lượt");
  reply_meta("sub_city", {{"list", Json::array()}, {"targets", {1, 2, 3}}});
  pha4_driver(ctx, {{"p4_phong_hoa", true},
                    {"p4_mapnpc", true},
                    {"p4_mapnpc_refresh", true},
                    {"p4_don_tru", true},
                    {"p4_thanh_phu", true},
                    {"p4_hanh_quan", true}});
  EXPECT_EQ(sent_requests(), (Lines{cmd("beacon_tower") + " {}", cmd("map_npc") + " {}",
                                    cmd("map_npc_refresh") + " {\"index\":0}",
                                    cmd("garrison") + " {}", cmd("sub_city") + " {}"}));
  EXPECT_EQ(lines, (Lines{
                       kHeader,
                       "  · Phong hỏa đài: 5 cảnh báo hành quân tới",
                       "  · NPC bản đồ: 3 ô NPC, còn 1 lượt làm mới free",
                       "  ! NPC bản đồ: làm mới ô 0 (free) bị từ chối: Hết lượt",
                       "  · Đồn trú: đã kiểm tra đồn trú",
                       "  · Thành phụ: 3 thành phụ/mục tiêu — chỉ xem, không thu tô",
                       "  · Hành quân/farm đất: chưa có tướng — bỏ qua (mọi đạo đều cần tướng dẫn)",
                   }));
}

// Each case swaps the map_npc reply and calls reset before running. The refresh goes out only for
// a positive numeric free count: a text count is passed over for the next member, while zero, a
// negative count, a missing count or a non-object reply sends only the read. A missing count also
// drops the free clause from the line.
TEST_F(Pha4Driver, MapNpcRefreshDecisions) {
  load_player(kWithGenerals);
  const Json both{{"p4_mapnpc", true}, {"p4_mapnpc_refresh", true}};
  const std::string refresh = cmd("map_npc_refresh") + " {\"index\":0}";
  const std::string read = cmd("map_npc") + " {}";
  const struct {
    const char* name;
    Json reply;
    Json vars;
    Lines sent;
    const char* line;
  } cases[] = {
      {"a free refresh left",
       {{"free", 1}, {"tiles", {1, 2, 3}}},
       both,
       {read, refresh},
       "  · NPC bản đồ: 3 ô NPC, còn 1 lượt làm mới free"},
      {"none left",
       {{"free", 0}, {"tiles", {1, 2, 3}}},
       both,
       {read},
       "  · NPC bản đồ: 3 ô NPC, còn 0 lượt làm mới free"},
      {"text count passed over",
       {{"freeLeft", "5"}, {"conLuot", 2}, {"a", {1}}},
       both,
       {read, refresh},
       "  · NPC bản đồ: 1 ô NPC, còn 2 lượt làm mới free"},
      {"no count member", {{"tiles", {1}}}, both, {read}, "  · NPC bản đồ: 1 ô NPC"},
      {"negative count",
       {{"remaining", -3}},
       both,
       {read},
       "  · NPC bản đồ: 0 ô NPC, còn -3 lượt làm mới free"},
      {"refresh switch off",
       {{"free", 4}},
       {{"p4_mapnpc", true}},
       {read},
       "  · NPC bản đồ: 0 ô NPC, còn 4 lượt làm mới free"},
      {"not an object", Json::array({1, 2}), both, {read}, "  · NPC bản đồ: 0 ô NPC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reply_meta("map_npc", c.reply);
    reset();
    pha4_driver(ctx, c.vars);
    EXPECT_EQ(sent_requests(), c.sent);
    // The map line always follows the header directly, and a sent refresh adds one more line after
    // it.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], c.line);
    // The refresh of the fake server is accepted.
    EXPECT_EQ(lines.size(), c.sent.size() == 2 ? 3u : 2u);
  }
}

// The refresh hangs on the tile read, so on its own it neither reads nor refreshes and writes no
// line.
TEST_F(Pha4Driver, RefreshWithoutTheTileSwitchSendsNothing) {
  load_player(kWithGenerals);
  reply_meta("map_npc", {{"free", 3}});
  pha4_driver(ctx, {{"p4_mapnpc_refresh", true}});
  EXPECT_TRUE(sent_requests().empty());
  EXPECT_EQ(lines, (Lines{kHeader}));
}

TEST_F(Pha4Driver, MarchesOnlyReport) {
  load_player(kWithGenerals);
  pha4_driver(ctx, {{"p4_hanh_quan", true}});
  EXPECT_TRUE(sent_requests().empty());
  EXPECT_EQ(lines, (Lines{kHeader,
                          "  · Hành quân/farm đất: chưa cấu hình đích — không gửi đạo "
                          "quân nào"}));
}

// Each refused read writes an error line, then its count line with zero. With no free count known,
// no refresh is sent.
TEST_F(Pha4Driver, FailedReadsReportZeroAndNoRefresh) {
  load_player(kWithGenerals);
  for (const char* role : {"beacon_tower", "map_npc", "sub_city"}) refuse(role, "Bảo trì");
  pha4_driver(ctx, {{"p4_phong_hoa", true},
                    {"p4_mapnpc", true},
                    {"p4_mapnpc_refresh", true},
                    {"p4_thanh_phu", true}});
  EXPECT_EQ(sent_requests(),
            (Lines{cmd("beacon_tower") + " {}", cmd("map_npc") + " {}", cmd("sub_city") + " {}"}));
  EXPECT_EQ(lines, (Lines{
                       kHeader,
                       "  ! " + cmd("beacon_tower") + " lỗi: Bảo trì",
                       "  · Phong hỏa đài: 0 cảnh báo hành quân tới",
                       "  ! " + cmd("map_npc") + " lỗi: Bảo trì",
                       "  · NPC bản đồ: 0 ô NPC",
                       "  ! " + cmd("sub_city") + " lỗi: Bảo trì",
                       "  · Thành phụ: 0 thành phụ/mục tiêu — chỉ xem, không thu tô",
                   }));
}

}  // namespace
}  // namespace omra::test
