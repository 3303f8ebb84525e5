#include "data/game_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/json_fields.h"

namespace omra {
namespace {

std::span<const unsigned char> bytes_of(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

std::string scrambled(const std::string& plain, std::uint8_t key = 0x5A, std::uint8_t mult = 7) {
  return scramble_game_data(bytes_of(plain), key, mult);
}

// ------------------------------------------------------------------ the built-in document

class BuiltInGameData : public ::testing::Test {
 protected:
  static const Json& doc() { return GAME_DATA(); }
  static Json::array_t viec() { return VIEC_LIST(); }
  static std::set<std::string> codes_of_group(const std::string& group) {
    std::set<std::string> out;
    for (const Json& t : viec())
      if (json_string(t, "nhom") == group) out.insert(json_string(t, "ma"));
    return out;
  }
};

TEST_F(BuiltInGameData, LoadsWithoutError) {
  const Expected<Json, std::string> v = load_embedded_data();
  ASSERT_TRUE(v.has_value()) << v.error();
  EXPECT_TRUE(json_equal(*v, doc()));
  EXPECT_TRUE(doc().is_object());
}

TEST_F(BuiltInGameData, HasTheThirteenGroupsWithTitles) {
  const std::vector<std::string> expected = {"qt", "nt", "ng", "ll", "xd", "mx", "ts",
                                             "bc", "th", "sk", "dn", "nc", "hn"};
  std::vector<std::string> codes;
  for (const Json& g : NHOM_LIST()) {
    codes.push_back(json_string(g, "ma"));
    const std::string title = json_string(g, "ten");
    EXPECT_FALSE(title.empty()) << codes.back();
    // Vietnamese titles carry letters outside ASCII.
    EXPECT_NE(title.find_first_of("\xc3\xc4\xc6\xe1"), std::string::npos) << title;
  }
  EXPECT_EQ(codes, expected);
}

TEST_F(BuiltInGameData, EveryTaskIsComplete) {
  std::set<std::string> groups;
  for (const Json& g : NHOM_LIST()) groups.insert(json_string(g, "ma"));
  std::set<std::string> seen;
  for (const Json& t : viec()) {
    const std::string code = json_string(t, "ma");
    SCOPED_TRACE(code);
    EXPECT_FALSE(code.empty());
    EXPECT_TRUE(seen.insert(code).second) << "duplicate code";
    EXPECT_TRUE(groups.count(json_string(t, "nhom")));
    EXPECT_FALSE(json_string(t, "ten").empty());
    EXPECT_FALSE(json_string(t, "mo").empty());
    EXPECT_TRUE(json_member(t, "ts").is_array());
    EXPECT_TRUE(json_member(t, "tp").is_boolean());
  }
  for (const std::string& g : groups) EXPECT_FALSE(codes_of_group(g).empty()) << g;
}

TEST_F(BuiltInGameData, UsesEveryDescriptorTypeWithItsMembers) {
  std::map<std::string, int> types;
  for (const Json& t : viec()) {
    for (const Json& d : json_array(t, "ts")) {
      const std::string type = json_string(d, "t");
      SCOPED_TRACE(json_string(t, "ma") + "." + json_string(d, "k") + " " + type);
      ++types[type];
      EXPECT_FALSE(json_string(d, "k").empty());
      EXPECT_FALSE(json_string(d, "nhan").empty());
      if (type == "chon" || type == "dsNha") {
        const Json::array_t ds = json_array(d, "ds");
        ASSERT_FALSE(ds.empty());
        for (const Json& e : ds) {
          ASSERT_TRUE(e.is_array());
          ASSERT_EQ(e.size(), 2u);
          EXPECT_TRUE(e[1].is_string());
          if (type == "dsNha") {
            EXPECT_TRUE(e[0].is_number_integer());
          }
        }
      }
      if (type == "so") {
        EXPECT_TRUE(json_member(d, "min").is_number());
        EXPECT_TRUE(json_member(d, "max").is_number());
        EXPECT_TRUE(json_member(d, "buoc").is_number());
      }
      if (type == "doi") {
        EXPECT_TRUE(json_member(d, "soDoi").is_number_integer());
        EXPECT_TRUE(json_member(d, "toiDa").is_number_integer());
      }
      if (type == "tuong") {
        EXPECT_TRUE(json_member(d, "toiDa").is_number_integer());
      }
    }
  }
  for (const char* type :
       {"bat", "so", "chon", "phap", "diem", "text", "tuong1", "tuong", "doi", "dsNha"}) {
    EXPECT_GT(types[type], 0) << type;
  }
  EXPECT_EQ(types.size(), 10u) << "a type the task card does not know";
}

TEST_F(BuiltInGameData, TheSixExtendedTasksAreMarked) {
  std::set<std::string> extended;
  for (const Json& t : viec())
    if (json_member(t, "tp") == Json(true)) extended.insert(json_string(t, "ma"));
  EXPECT_EQ(extended, (std::set<std::string>{"qua_thieu", "noi_chinh_moi", "xay_dung", "nghien_cuu",
                                             "luyen_linh", "dao_mo_xu"}));
  // The parameters the round reads for them.
  EXPECT_TRUE(json_equal(default_params("luyen_linh"), Json::parse(R"({"me": 500})")));
  const Json qua = default_params("qua_thieu");
  for (const char* k : {"diemDanh", "quaMoiNgay", "phucLoi", "vuotDau", "buaCom", "ruongBang"})
    EXPECT_EQ(json_member(qua, k), Json(true)) << k;
}

TEST_F(BuiltInGameData, DefaultsOverlapAndAddAndNameOnlyKnownParameters) {
  const Json& mac = json_member(doc(), "ts_mac_dinh");
  const Json& bo2 = json_member(doc(), "ts_bo2");
  ASSERT_TRUE(mac.is_object());
  ASSERT_TRUE(bo2.is_object());
  int both = 0, only_bo2 = 0;
  for (auto it = bo2.begin(); it != bo2.end(); ++it) (mac.contains(it.key()) ? both : only_bo2)++;
  EXPECT_GT(both, 0);
  EXPECT_GT(only_bo2, 0);

  std::map<std::string, std::set<std::string>> keys;
  for (const Json& t : viec())
    for (const Json& d : json_array(t, "ts"))
      keys[json_string(t, "ma")].insert(json_string(d, "k"));
  for (const Json* table : {&mac, &bo2}) {
    for (auto it = table->begin(); it != table->end(); ++it) {
      ASSERT_TRUE(keys.count(it.key())) << it.key();
      for (auto p = it->begin(); p != it->end(); ++p)
        EXPECT_TRUE(keys[it.key()].count(p.key())) << it.key() << "." << p.key();
    }
  }
}

TEST_F(BuiltInGameData, DefaultValuesFitTheirDescriptors) {
  for (const Json& t : viec()) {
    const std::string code = json_string(t, "ma");
    const Json defaults = default_params(code);
    for (const Json& d : json_array(t, "ts")) {
      const std::string k = json_string(d, "k");
      const std::string type = json_string(d, "t");
      SCOPED_TRACE(code + "." + k);
      if (!defaults.contains(k)) continue;
      const Json& v = defaults[k];
      if (type == "chon") {
        bool found = false;
        for (const Json& option : json_array(d, "ds")) found = found || json_equal(option[0], v);
        EXPECT_TRUE(found) << v.dump();
      } else if (type == "so") {
        ASSERT_TRUE(v.is_number());
        EXPECT_GE(v.get<double>(), json_member(d, "min").get<double>());
        EXPECT_LE(v.get<double>(), json_member(d, "max").get<double>());
      } else if (type == "bat") {
        EXPECT_TRUE(v.is_boolean());
      } else if (type == "phap" || type == "tuong1") {
        EXPECT_TRUE(v == Json(-1) || v == Json(0)) << v.dump();
      } else if (type == "diem") {
        bool found = false;
        for (const Json& target : json_member(doc(), "tienSon"))
          found = found || json_equal(json_member(target, "id"), v);
        EXPECT_TRUE(found) << v.dump();
      } else if (type == "tuong" || type == "doi" || type == "dsNha") {
        EXPECT_TRUE(v.is_array());
      } else if (type == "text") {
        EXPECT_TRUE(v.is_string());
      }
    }
  }
}

TEST_F(BuiltInGameData, MapTargetsAndGeneralsCarryTheirMembers) {
  const Json& targets = json_member(doc(), "tienSon");
  ASSERT_TRUE(targets.is_array());
  ASSERT_FALSE(targets.empty());
  for (const Json& t : targets) {
    for (const char* k : {"id", "x", "y", "cleared", "tong"})
      EXPECT_TRUE(json_member(t, k).is_number_integer()) << k;
    EXPECT_FALSE(json_string(t, "ten").empty());
  }
  const Json& generals = json_member(doc(), "tuong");
  ASSERT_TRUE(generals.is_array());
  ASSERT_FALSE(generals.empty());
  for (const Json& g : generals) {
    for (const char* k : {"gi", "cap", "icon", "gioi"})
      EXPECT_TRUE(json_member(g, k).is_number_integer()) << k;
    EXPECT_FALSE(json_string(g, "ten").empty());
  }
}

// ------------------------------------------------------------------ loading an asset

TEST(GameDataAsset, ScramblingTwiceGivesTheBytesBack) {
  const std::string plain = "{\"a\": [1, 2, \"Tiên Sơn\"]}";
  const std::string once = scrambled(plain);
  EXPECT_NE(once, plain);
  EXPECT_EQ(scramble_game_data(bytes_of(once), 0x5A, 7), plain);
  // Position matters: the same byte at two positions is stored differently.
  const std::string twin = scramble_game_data(bytes_of("aa"), 0, 3);
  EXPECT_NE(twin[0], twin[1]);
}

TEST(GameDataAsset, LoadsOrNamesTheFault) {
  struct Case {
    std::string plain;
    std::string error_prefix;  // empty: loads
  };
  const Case cases[] = {
      {"  {\"nhom\": []}\n", ""},
      {"[1, 2]", ""},
      {"{\"ten\": \"\xff\"}", "dodere_data.enc hỏng (utf8)"},
      {"\xc3", "dodere_data.enc hỏng (utf8)"},
      {"{\"nhom\": [}", "dodere_data.enc hỏng (json)"},
      {"", "dodere_data.enc hỏng (json)"},
      {"{} {}", "dodere_data.enc hỏng (json)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    const std::string asset = scrambled(c.plain);
    const Expected<Json, std::string> v = load_game_data(bytes_of(asset), 0x5A, 7);
    if (c.error_prefix.empty()) {
      EXPECT_TRUE(v.has_value()) << v.error();
    } else {
      ASSERT_FALSE(v.has_value());
      EXPECT_THAT(v.error(), ::testing::StartsWith(c.error_prefix));
      EXPECT_GT(v.error().size(), c.error_prefix.size()) << "the decoder's error follows";
    }
  }
}

TEST(GameDataAsset, WrongKeyIsADamagedAsset) {
  const std::string asset = scrambled("{\"nhom\": []}", 0x5A, 7);
  const Expected<Json, std::string> v = load_game_data(bytes_of(asset), 0x5B, 7);
  ASSERT_FALSE(v.has_value());
  EXPECT_FALSE(v.error().empty());
}

TEST(GameDataAssetDeathTest, ADamagedAssetEndsTheProgramWithItsMessage) {
  const std::string bad_utf8 = scrambled("\xfe\xfe");
  EXPECT_EXIT(game_data_or_exit(bytes_of(bad_utf8), 0x5A, 7), ::testing::ExitedWithCode(1),
              "dodere_data.enc hỏng \\(utf8\\)");
  const std::string bad_json = scrambled("{");
  EXPECT_EXIT(game_data_or_exit(bytes_of(bad_json), 0x5A, 7), ::testing::ExitedWithCode(1),
              "dodere_data.enc hỏng \\(json\\)");
}

// ------------------------------------------------------------------ lists and defaults

TEST(GameDataLists, OnlyArraysGiveLists) {
  const Json doc = Json::parse(R"({"nhom": [{"ma": "a"}], "viec": {"ma": "x"}})");
  EXPECT_EQ(nhom_list_of(doc).size(), 1u);
  EXPECT_TRUE(viec_list_of(doc).empty());
  EXPECT_TRUE(nhom_list_of(Json::parse("[1]")).empty());
  EXPECT_TRUE(viec_list_of(Json()).empty());
}

TEST(GameDataDefaults, TsBo2FillsOnlyWhatTsMacDinhLacks) {
  const Json doc = Json::parse(R"({
    "ts_mac_dinh": {"k": {"a": 1}, "n": 5, "m": {"z": null}},
    "ts_bo2": {"k": {"a": 2, "b": 3}, "only": {"c": [1]}, "n": {"d": 4}, "m": 7}
  })");
  struct Case {
    const char* code;
    const char* expected;
  };
  const Case cases[] = {
      {"k", R"({"a": 1, "b": 3})"},
      {"only", R"({"c": [1]})"},
      {"none", "{}"},
      // A non-object entry counts as absent on either side.
      {"n", R"({"d": 4})"},
      {"m", R"({"z": null})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_TRUE(json_equal(default_params_of(doc, c.code), Json::parse(c.expected)))
        << default_params_of(doc, c.code).dump();
  }
  EXPECT_TRUE(json_equal(default_params_of(Json::parse("[]"), "k"), Json::object()));
}

}  // namespace
}  // namespace omra
