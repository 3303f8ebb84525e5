#include "data/json_reader.h"

#include <locale.h>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "data/utf8.h"

namespace omra {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A duplicate key is named in the message up to this many characters.
constexpr std::size_t kShownKeyChars = 64;

std::string fault_text(JsonFault fault, std::size_t max_depth) {
  switch (fault) {
    case JsonFault::unexpected_end:
      return "văn bản hết giữa chừng";
    case JsonFault::unexpected_character:
      return "ký tự không đúng chỗ";
    case JsonFault::unclosed_string:
      return "chuỗi không có dấu \" đóng";
    case JsonFault::control_character:
      return "ký tự điều khiển trong chuỗi";
    case JsonFault::bad_escape:
      return "dãy thoát \\ sai";
    case JsonFault::lone_surrogate:
      return "nửa cặp UTF-16 đứng lẻ";
    case JsonFault::invalid_utf8:
      return "byte không phải UTF-8";
    case JsonFault::bad_number:
      return "số viết sai";
    case JsonFault::number_out_of_range:
      return "số vượt quá phạm vi của double";
    case JsonFault::too_deep:
      return "lồng quá " + std::to_string(max_depth) + " tầng";
    case JsonFault::trailing_text:
      return "còn dữ liệu sau giá trị JSON";
    case JsonFault::duplicate_key:
      return "khoá lặp lại";
  }
  return "JSON sai";
}

// The key as a line shows it: cut after kShownKeyChars characters.
std::string shown_key(std::string_view key) {
  std::size_t at = 0;
  for (std::size_t chars = 0; at < key.size(); ++chars) {
    if (chars == kShownKeyChars) return std::string(key.substr(0, at)) + "…";
    const std::size_t len = decode_utf8(key, at).len;
    at += len == 0 ? utf8_maximal_subpart(key, at) : len;
  }
  return std::string(key);
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The C locale's strtod, whatever the program's locale: it tells an overflow (infinity) from
// an underflow (zero or a subnormal), which from_chars reports alike.
double c_strtod(const std::string& token) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(token.c_str(), nullptr, c_locale);
}

class Reader {
 public:
  Reader(std::string_view text, JsonReading reading, std::size_t max_depth)
      : s_(text), reading_(reading), max_depth_(max_depth) {}

  Expected<Json, JsonParseError> read() {
    if (s_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
    Json root;
    if (!document(root)) return error();
    return root;
  }

 private:
  // The whole text into `root`. Open arrays and objects are kept on a stack of their own, not
  // on the call stack: a level costs one pointer, whatever the thread's stack.
  bool document(Json& root) {
    std::vector<Json*> open;
    Json* slot = &root;
    for (;;) {
      // A value into *slot.
      skip_space();
      if (at_ >= s_.size()) return fail(JsonFault::unexpected_end, at_);
      const char c = s_[at_];
      bool opened = false;
      if (c == '{' || c == '[') {
        if (open.size() >= max_depth_) return fail(JsonFault::too_deep, at_);
        *slot = c == '{' ? Json::object() : Json::array();
        ++at_;
        skip_space();
        if (at_ < s_.size() && s_[at_] == (c == '{' ? '}' : ']')) {
          ++at_;
        } else {
          open.push_back(slot);
          opened = true;
        }
      } else if (!scalar(*slot)) {
        return false;
      }
      if (opened) {
        if (!next_slot(*open.back(), slot)) return false;
        continue;
      }
      // After a value: close what ends here, then find the next slot or the end.
      for (;;) {
        if (open.empty()) {
          skip_space();
          if (at_ != s_.size()) return fail(JsonFault::trailing_text, at_);
          return true;
        }
        Json& container = *open.back();
        skip_space();
        if (at_ >= s_.size()) return fail(JsonFault::unexpected_end, at_);
        const char next = s_[at_];
        if (next == ',') {
          ++at_;
          if (!next_slot(container, slot)) return false;
          break;
        }
        if (next != (container.is_object() ? '}' : ']'))
          return fail(JsonFault::unexpected_character, at_);
        ++at_;
        open.pop_back();
      }
    }
  }

  // The place of the next element of an array, or the key of the next member of an object and
  // its place. A member's place stays put while later members are added (the map's nodes do
  // not move); an array's is taken only once the element before it is complete.
  bool next_slot(Json& container, Json*& slot) {
    if (container.is_array()) {
      auto& elements = container.get_ref<Json::array_t&>();
      elements.emplace_back();
      slot = &elements.back();
      return true;
    }
    skip_space();
    if (at_ >= s_.size()) return fail(JsonFault::unexpected_end, at_);
    if (s_[at_] != '"') return fail(JsonFault::unexpected_character, at_);
    const std::size_t key_at = at_;
    std::string key;
    if (!string(key)) return false;
    skip_space();
    if (at_ >= s_.size()) return fail(JsonFault::unexpected_end, at_);
    if (s_[at_] != ':') return fail(JsonFault::unexpected_character, at_);
    ++at_;
    auto& members = container.get_ref<Json::object_t&>();
    // A key already there is not moved from.
    auto [it, fresh] = members.try_emplace(std::move(key));
    if (!fresh) {
      if (reading_ == JsonReading::unique_keys) {
        key_ = std::move(key);
        return fail(JsonFault::duplicate_key, key_at);
      }
      it->second = Json();
    }
    slot = &it->second;
    return true;
  }

  bool scalar(Json& out) {
    const char c = s_[at_];
    if (c == '"') {
      std::string text;
      if (!string(text)) return false;
      out = std::move(text);
      return true;
    }
    if (c == '-' || is_digit(c)) return number(out);
    if (c == 't') return literal("true", Json(true), out);
    if (c == 'f') return literal("false", Json(false), out);
    if (c == 'n') return literal("null", Json(nullptr), out);
    return fail(JsonFault::unexpected_character, at_);
  }

  bool literal(std::string_view word, Json value, Json& out) {
    if (s_.substr(at_, word.size()) == word) {
      at_ += word.size();
      out = std::move(value);
      return true;
    }
    // Cut inside the word: the text ends too soon; else the first byte that differs.
    std::size_t k = 0;
    while (at_ + k < s_.size() && k < word.size() && s_[at_ + k] == word[k]) ++k;
    if (at_ + k == s_.size()) return fail(JsonFault::unexpected_end, at_ + k);
    return fail(JsonFault::unexpected_character, at_ + k);
  }

  // At the opening quote; the bytes up to the closing one, escapes decoded.
  bool string(std::string& out) {
    const std::size_t opened_at = at_++;
    // Bytes are copied in runs up to the next byte that needs a look of its own.
    std::size_t run = at_;
    for (;;) {
      if (at_ >= s_.size()) return fail(JsonFault::unclosed_string, opened_at);
      const auto c = static_cast<unsigned char>(s_[at_]);
      if (c == '"') {
        out.append(s_.substr(run, at_ - run));
        ++at_;
        return true;
      }
      if (c == '\\') {
        out.append(s_.substr(run, at_ - run));
        if (!escape(out, opened_at)) return false;
        run = at_;
        continue;
      }
      if (c < 0x20) return fail(JsonFault::control_character, at_);
      if (c < 0x80) {
        ++at_;
        continue;
      }
      if (const std::size_t len = decode_utf8(s_, at_).len; len != 0) {
        at_ += len;
        continue;
      }
      if (reading_ != JsonReading::browser) return fail(JsonFault::invalid_utf8, at_);
      out.append(s_.substr(run, at_ - run));
      out.append(kReplacement);
      at_ += utf8_maximal_subpart(s_, at_);
      run = at_;
    }
  }

  // Four hex digits at `at`, or -1.
  long hex4(std::size_t at) const {
    if (s_.size() - at < 4) return -1;
    long v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int d = hex_value(s_[at + k]);
      if (d < 0) return -1;
      v = v * 16 + d;
    }
    return v;
  }

  bool escape(std::string& out, std::size_t opened_at) {
    const std::size_t escape_at = at_;
    if (at_ + 1 >= s_.size()) return fail(JsonFault::unclosed_string, opened_at);
    const char e = s_[at_ + 1];
    at_ += 2;
    switch (e) {
      case '"':
      case '\\':
      case '/':
        out += e;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return fail(JsonFault::bad_escape, escape_at);
    }
    const long unit = hex4(at_);
    if (unit < 0) {
      // Cut inside the escape: the string never closes.
      bool cut = s_.size() - at_ < 4;
      for (std::size_t k = at_; cut && k < s_.size(); ++k) cut = hex_value(s_[k]) >= 0;
      return cut ? fail(JsonFault::unclosed_string, opened_at)
                 : fail(JsonFault::bad_escape, escape_at);
    }
    at_ += 4;
    auto cp = static_cast<char32_t>(unit);
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      const long low = s_.substr(at_, 2) == "\\u" ? hex4(at_ + 2) : -1;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        at_ += 6;
        append_utf8(out, 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00));
        return true;
      }
      return lone_surrogate(out, escape_at);
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) return lone_surrogate(out, escape_at);
    append_utf8(out, cp);
    return true;
  }

  bool lone_surrogate(std::string& out, std::size_t escape_at) {
    if (reading_ != JsonReading::browser) return fail(JsonFault::lone_surrogate, escape_at);
    // What a browser's string holds cannot be UTF-8: its text gets the replacement.
    out.append(kReplacement);
    return true;
  }

  bool number(Json& out) {
    const std::size_t start = at_;
    if (s_[at_] == '-') ++at_;
    if (at_ >= s_.size() || !is_digit(s_[at_])) return fail(JsonFault::bad_number, start);
    if (s_[at_] == '0') {
      ++at_;
    } else {
      while (at_ < s_.size() && is_digit(s_[at_])) ++at_;
    }
    bool integer = true;
    if (at_ < s_.size() && s_[at_] == '.') {
      integer = false;
      ++at_;
      if (at_ >= s_.size() || !is_digit(s_[at_])) return fail(JsonFault::bad_number, start);
      while (at_ < s_.size() && is_digit(s_[at_])) ++at_;
    }
    if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
      integer = false;
      ++at_;
      if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
      if (at_ >= s_.size() || !is_digit(s_[at_])) return fail(JsonFault::bad_number, start);
      while (at_ < s_.size() && is_digit(s_[at_])) ++at_;
    }
    const char* first = s_.data() + start;
    const char* last = s_.data() + at_;
    // Without fraction or exponent: an unsigned integer when it is not negative and fits, a
    // signed one when it is negative and fits, else a double.
    if (integer) {
      if (*first != '-') {
        std::uint64_t u = 0;
        if (std::from_chars(first, last, u).ec == std::errc()) {
          out = u;
          return true;
        }
      } else {
        std::int64_t i = 0;
        if (std::from_chars(first, last, i).ec == std::errc()) {
          out = i;
          return true;
        }
      }
    }
    double d = 0;
    if (std::from_chars(first, last, d).ec != std::errc()) d = c_strtod(std::string(first, last));
    if (std::isinf(d)) {
      if (reading_ != JsonReading::browser) return fail(JsonFault::number_out_of_range, start);
      d = std::copysign(std::numeric_limits<double>::max(), d);
    }
    out = d;
    return true;
  }

  void skip_space() {
    while (at_ < s_.size() && is_space(s_[at_])) ++at_;
  }

  bool fail(JsonFault fault, std::size_t at) {
    fault_ = fault;
    fault_at_ = at;
    return false;
  }

  JsonParseError error() const {
    JsonParseError e;
    e.fault = fault_;
    e.offset = fault_at_;
    // An editor shows no byte order mark: the column counts from after it.
    const std::size_t from = s_.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    for (std::size_t i = from; i < fault_at_;) {
      if (s_[i] == '\n') {
        ++e.line;
        e.column = 1;
        ++i;
        continue;
      }
      const std::size_t len = decode_utf8(s_, i).len;
      i += len == 0 ? utf8_maximal_subpart(s_, i) : len;
      ++e.column;
    }
    e.key = key_;
    std::string what = fault_ == JsonFault::duplicate_key
                           ? "khoá \"" + shown_key(key_) + "\" lặp lại"
                           : fault_text(fault_, max_depth_);
    e.message =
        std::move(what) + " ở dòng " + std::to_string(e.line) + ", cột " + std::to_string(e.column);
    return e;
  }

  const std::string_view s_;
  const JsonReading reading_;
  const std::size_t max_depth_;
  std::size_t at_ = 0;
  JsonFault fault_ = JsonFault::unexpected_end;
  std::size_t fault_at_ = 0;
  std::string key_;
};

}  // namespace

Expected<Json, JsonParseError> parse_json(std::string_view text, JsonReading reading,
                                          std::size_t max_depth) {
  return Reader(text, reading, max_depth).read();
}

}  // namespace omra
