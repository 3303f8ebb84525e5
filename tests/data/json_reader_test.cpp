/*
 * Tests parse_json, which reads JSON text under one of three readings. It returns either the value
 * or a fault giving its kind, byte offset, line, column and message, plus the key when a key is
 * repeated. Valid text must read as Json::parse reads it under every reading, compared with
 * json_equal, so number forms must match too. The unique_keys reading also refuses a repeated key,
 * and the browser reading replaces bad UTF-8, lone surrogates and out-of-range numbers instead of
 * refusing them. Nesting is capped at 512 levels unless a third argument sets another cap.
 */
#include "data/json_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace omra {
namespace {

// All three readings, for tests whose outcome must not depend on the reading.
constexpr JsonReading kAllReadings[] = {JsonReading::standard, JsonReading::unique_keys,
                                        JsonReading::browser};

TEST(JsonRead, NumberFormsFollowTheText) {
  // Nonnegative integer text becomes unsigned and negative integer text becomes signed, even -0.
  // Any fraction or exponent gives a float (2E3 is 2000.0), and an integer past the uint64 or
  // int64 range falls back to a float rather than failing.
  const auto v = parse_json(
      R"({"u": 1, "s": -1, "z": -0, "d": 1.0, "e": 2E3, "big": 18446744073709551616,
          "low": -9223372036854775809, "max": 18446744073709551615})");
  ASSERT_TRUE(v);
  EXPECT_TRUE((*v)["u"].is_number_unsigned());
  EXPECT_TRUE((*v)["s"].is_number_integer() && !(*v)["s"].is_number_unsigned());
  EXPECT_TRUE((*v)["z"].is_number_integer() && !(*v)["z"].is_number_unsigned());
  EXPECT_TRUE((*v)["d"].is_number_float());
  EXPECT_EQ((*v)["e"], Json(2000.0));
  EXPECT_TRUE((*v)["big"].is_number_float());
  EXPECT_TRUE((*v)["low"].is_number_float());
  EXPECT_EQ((*v)["max"], Json(std::numeric_limits<std::uint64_t>::max()));
}

// Every text the JSON library reads, each reading reads to the same value, number forms and
// all.
TEST(JsonRead, ValidTextReadsAsTheJsonLibraryReadsIt) {
  const char* texts[] = {
      "null",
      " true ",
      "\xEF\xBB\xBF{\"bom\": false}",
      "[1, -2, 3.25, -0.0, 1e-3, 5E+2, 1e-400, 123456789012345678901234567890]",
      R"({"a": {"b": [[], {}, [{}]]}, "": "", "z": null})",
      R"(["\"\\\/\b\f\n\r\t", "\u00e9\u1EBF", "\ud83c\udf10", "\u0000x"])",
      "\"Tiếng Việt ✔ 🌐\"",
      "\r\n\t[ 1 ,\n2 ]\r\n",
      "4.9e-324",
      "1.7976931348623157e308",
  };
  for (const char* text : texts) {
    const Json want = Json::parse(text);
    for (const JsonReading reading : kAllReadings) {
      const auto got = parse_json(text, reading);
      ASSERT_TRUE(got) << text << ": " << got.error().message;
      EXPECT_TRUE(json_equal(*got, want)) << text << " → " << dump_json(*got);
    }
  }
}

// A fault is named with its place, never with the text there: e.g. the password it cuts.
TEST(JsonRead, FaultsNameTheirPlaceAndKindOnly) {
  struct Case {
    std::string text;
    JsonFault fault;
    std::size_t offset, line, column;
    std::string message;
  };
  const Case cases[] = {
      {"", JsonFault::unexpected_end, 0, 1, 1, "văn bản hết giữa chừng ở dòng 1, cột 1"},
      {"  \n ", JsonFault::unexpected_end, 4, 2, 2, "văn bản hết giữa chừng ở dòng 2, cột 2"},
      {R"({"a": )", JsonFault::unexpected_end, 6, 1, 7, "văn bản hết giữa chừng ở dòng 1, cột 7"},
      {"[1, 2", JsonFault::unexpected_end, 5, 1, 6, "văn bản hết giữa chừng ở dòng 1, cột 6"},
      {"[tr", JsonFault::unexpected_end, 3, 1, 4, "văn bản hết giữa chừng ở dòng 1, cột 4"},
      {"<html>", JsonFault::unexpected_character, 0, 1, 1, "ký tự không đúng chỗ ở dòng 1, cột 1"},
      {"[1,]", JsonFault::unexpected_character, 3, 1, 4, "ký tự không đúng chỗ ở dòng 1, cột 4"},
      {R"({"a" 1})", JsonFault::unexpected_character, 5, 1, 6,
       "ký tự không đúng chỗ ở dòng 1, cột 6"},
      {R"({a: 1})", JsonFault::unexpected_character, 1, 1, 2,
       "ký tự không đúng chỗ ở dòng 1, cột 2"},
      {"[nul!]", JsonFault::unexpected_character, 4, 1, 5, "ký tự không đúng chỗ ở dòng 1, cột 5"},
      {"{\"pw\": \"bí-mật", JsonFault::unclosed_string, 7, 1, 8,
       "chuỗi không có dấu \" đóng ở dòng 1, cột 8"},
      {R"(["bí-mật\)", JsonFault::unclosed_string, 1, 1, 2,
       "chuỗi không có dấu \" đóng ở dòng 1, cột 2"},
      {R"(["bí-mật\u00)", JsonFault::unclosed_string, 1, 1, 2,
       "chuỗi không có dấu \" đóng ở dòng 1, cột 2"},
      {"[\"bí\tmật\"]", JsonFault::control_character, 5, 1, 5,
       "ký tự điều khiển trong chuỗi ở dòng 1, cột 5"},
      {R"(["bí\xmật"])", JsonFault::bad_escape, 5, 1, 5, "dãy thoát \\ sai ở dòng 1, cột 5"},
      {R"(["\u12G4"])", JsonFault::bad_escape, 2, 1, 3, "dãy thoát \\ sai ở dòng 1, cột 3"},
      {R"(["mật\ud800"])", JsonFault::lone_surrogate, 7, 1, 6,
       "nửa cặp UTF-16 đứng lẻ ở dòng 1, cột 6"},
      {R"(["\ud800\u0041"])", JsonFault::lone_surrogate, 2, 1, 3,
       "nửa cặp UTF-16 đứng lẻ ở dòng 1, cột 3"},
      {R"(["\udfff"])", JsonFault::lone_surrogate, 2, 1, 3,
       "nửa cặp UTF-16 đứng lẻ ở dòng 1, cột 3"},
      {"[\"bí\xff\"]", JsonFault::invalid_utf8, 5, 1, 5, "byte không phải UTF-8 ở dòng 1, cột 5"},
      {"[\"\xed\xa0\x80\"]", JsonFault::invalid_utf8, 2, 1, 3,
       "byte không phải UTF-8 ở dòng 1, cột 3"},
      {"[-]", JsonFault::bad_number, 1, 1, 2, "số viết sai ở dòng 1, cột 2"},
      {"[1.]", JsonFault::bad_number, 1, 1, 2, "số viết sai ở dòng 1, cột 2"},
      {"[1e+]", JsonFault::bad_number, 1, 1, 2, "số viết sai ở dòng 1, cột 2"},
      {"[01]", JsonFault::unexpected_character, 2, 1, 3, "ký tự không đúng chỗ ở dòng 1, cột 3"},
      {"[1e400]", JsonFault::number_out_of_range, 1, 1, 2,
       "số vượt quá phạm vi của double ở dòng 1, cột 2"},
      {"\r\n[-1e309]", JsonFault::number_out_of_range, 3, 2, 2,
       "số vượt quá phạm vi của double ở dòng 2, cột 2"},
      {"{} {}", JsonFault::trailing_text, 3, 1, 4, "còn dữ liệu sau giá trị JSON ở dòng 1, cột 4"},
      // A NUL ends nothing: the JSON library would stop there and take the value before it.
      {std::string("[1]\0{}", 6), JsonFault::trailing_text, 3, 1, 4,
       "còn dữ liệu sau giá trị JSON ở dòng 1, cột 4"},
      {"\xEF\xBB\xBF[] x", JsonFault::trailing_text, 6, 1, 4,
       "còn dữ liệu sau giá trị JSON ở dòng 1, cột 4"},
      {std::string(513, '['), JsonFault::too_deep, 512, 1, 513,
       "lồng quá 512 tầng ở dòng 1, cột 513"},
  };
  // No message may carry input text (the check for "mật" catches any echo of string content), and
  // the unique_keys reading must report each of these faults with the same message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = parse_json(c.text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().fault, c.fault);
    EXPECT_EQ(r.error().offset, c.offset);
    EXPECT_EQ(r.error().line, c.line);
    EXPECT_EQ(r.error().column, c.column);
    EXPECT_EQ(r.error().message, c.message);
    EXPECT_TRUE(r.error().key.empty());
    EXPECT_EQ(r.error().message.find("mật"), std::string::npos);
    const auto strict = parse_json(c.text, JsonReading::unique_keys);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().message, c.message);
  }
}

// A key given twice anywhere is a fault of that reading alone; the others keep the last value.
TEST(JsonRead, UniqueKeysRefusesAKeyGivenTwiceAnywhere) {
  struct Case {
    std::string text;
    std::string key;
    std::size_t line, column;
  };
  // At 70 characters the key is longer than the 64 the message shows, so the cut with "…" is
  // exercised.
  const std::string long_key(70, 'k');
  // The column points at the opening quote of the repeated key; in the first case that quote is
  // the 19th character.
  const Case cases[] = {
      {R"({"accounts": [1], "accounts": [2]})", "accounts", 1, 19},
      {"{\"accounts\": [\n  {\"user\": \"Đặng\", \"user\": \"b\"}\n]}", "user", 2, 20},
      {R"([[{"x": {"a": 1, "b": {}, "a": {}}}]])", "a", 1, 27},
      {"{\"\": 1, \"\": 2}", "", 1, 9},
      {"{\"" + long_key + "\": 1, \"" + long_key + "\": 2}", long_key, 1, 79},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = parse_json(c.text, JsonReading::unique_keys);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().fault, JsonFault::duplicate_key);
    EXPECT_EQ(r.error().key, c.key);
    EXPECT_EQ(r.error().line, c.line);
    EXPECT_EQ(r.error().column, c.column);
    const std::string shown = c.key.size() > 64 ? c.key.substr(0, 64) + "…" : c.key;
    EXPECT_EQ(r.error().message, "khoá \"" + shown + "\" lặp lại ở dòng " + std::to_string(c.line) +
                                     ", cột " + std::to_string(c.column));
    // The two other readings accept the same text and keep the last value, as Json::parse does.
    for (const JsonReading reading : {JsonReading::standard, JsonReading::browser}) {
      const auto last_wins = parse_json(c.text, reading);
      ASSERT_TRUE(last_wins);
      EXPECT_TRUE(json_equal(*last_wins, Json::parse(c.text)));
    }
  }
  // The same key in two objects is no duplicate.
  EXPECT_TRUE(
      parse_json(R"([{"user": 1}, {"user": 2, "x": {"user": 3}}])", JsonReading::unique_keys));
}

// As a browser decodes the bytes and JSON.parse reads the text: one U+FFFD for each maximal
// ill-formed part and each lone surrogate, the largest double for a number past the range.
TEST(JsonRead, TheBrowserReadingRepairsWhatABrowserRepairs) {
  // The largest finite double, which the browser reading gives for a number too large in
  // magnitude; one too small, such as 1e-400, becomes 0.0.
  const double max = std::numeric_limits<double>::max();
  struct Case {
    std::string text;
    Json value;
  };
  const Case cases[] = {
      {"\"a\xff"
       "b\"",
       "a\uFFFDb"},
      {"\"\xc0\x80\"", "\uFFFD\uFFFD"},
      {"\"\xe1\x80\"", "\uFFFD"},
      {"\"\xe1\x80"
       "a\"",
       "\uFFFDa"},
      {"\"\xf0\x9f\x98\"", "\uFFFD"},
      {"\"\xed\xa0\x80\"", "\uFFFD\uFFFD\uFFFD"},
      {"\"\xf4\x90\x80\x80\"", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\"\x80\x80 ok ✔\"", "\uFFFD\uFFFD ok ✔"},
      {"{\"t\xe9n\": 1}", {{"t\uFFFDn", 1u}}},
      {R"("\ud800")", "\uFFFD"},
      {R"("\ud800x")", "\uFFFDx"},
      {R"("\udc00\ud800")", "\uFFFD\uFFFD"},
      {R"("\ud800\ud83c\udf10")", "\uFFFD🌐"},
      {R"("\ud800\n")", "\uFFFD\n"},
      {"1e400", Json(max)},
      {"-1e400", Json(-max)},
      {"[1e-400, 123e99999]", Json::array({0.0, max})},
      {R"({"a": 1, "a": "x"})", {{"a", "x"}}},
  };
  // Dumping must not throw, which shows the repaired strings hold only valid UTF-8.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = parse_json(c.text, JsonReading::browser);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_TRUE(json_equal(*r, c.value)) << dump_json(*r);
    EXPECT_NO_THROW((void)r->dump());
  }
  // What JSON.parse refuses stays refused.
  for (const char* text : {"\"a\tb\"", R"("\x")", "\"open", "[1e]", "{\"a\": 1,}", "NaN"}) {
    EXPECT_FALSE(parse_json(text, JsonReading::browser)) << text;
  }
}

TEST(JsonRead, NestingIsBoundedAndOnlyBracketsOutsideStringsCount) {
  // 512 levels is exactly the default cap and must pass under every reading, while 513 levels of
  // objects fails.
  const std::string at_cap = std::string(512, '[') + std::string(512, ']');
  for (const JsonReading reading : kAllReadings) {
    EXPECT_TRUE(parse_json(at_cap, reading));
    const std::string objects = [] {
      std::string s;
      for (int i = 0; i < 513; ++i) s += "{\"k\":";
      return s + "1" + std::string(513, '}');
    }();
    const auto deep = parse_json(objects, reading);
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().fault, JsonFault::too_deep);
    // Far past it, nothing is built and nothing recurses.
    const auto far = parse_json(std::string(1'000'000, '['), reading);
    ASSERT_FALSE(far);
    EXPECT_EQ(far.error().fault, JsonFault::too_deep);
    // The offset is that of the 513th bracket, the first one past the cap.
    EXPECT_EQ(far.error().offset, 512u);
  }
  // Brackets inside a string are text, not nesting, so 2000 of them pass.
  EXPECT_TRUE(parse_json("\"" + std::string(2000, '[') + "\""));
  // The third argument replaces the cap: at 2, two levels pass and three fail.
  EXPECT_TRUE(parse_json("[[1]]", JsonReading::standard, 2));
  EXPECT_FALSE(parse_json("[[[1]]]", JsonReading::standard, 2));
}

}  // namespace
}  // namespace omra
