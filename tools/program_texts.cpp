// Build-time tool: gathers every text the program itself can draw, so the font atlas bakes a
// glyph for each of their characters without a hand-kept list. The texts are the string
// literals of the program's sources (labels, log lines, name tables) and the strings of the
// game-data document (task groups, tasks, parameters, choice lists).
//   program_texts <chars.h> <texts.txt> <file>...
// <chars.h> declares the characters outside ASCII, sorted; <texts.txt> lists each text that
// has one, as "<file>:<line>\t<text>" (line breaks inside a text written as spaces), for the
// glyph test. A .json file is read as JSON, any other file as C++. Either output is rewritten
// only when its content changes, so an edit that brings no new text rebuilds nothing.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/utf8.h"

namespace {

struct Text {
  std::string where;
  std::string text;
};

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool is_ident(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool has_non_ascii(std::string_view s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The string literals of C++ source text, comments and character literals skipped. Escapes
// are kept as written: the program's texts carry their characters as UTF-8.
void cpp_literals(const std::string& path, std::string_view src, std::vector<Text>& out) {
  std::size_t i = 0;
  int line = 1;
  auto take = [&](std::size_t from, std::size_t to, int at) {
    std::string_view s = src.substr(from, to - from);
    if (has_non_ascii(s)) out.push_back({path + ":" + std::to_string(at), std::string(s)});
  };
  auto advance_to = [&](std::size_t to) {
    line += static_cast<int>(std::count(src.begin() + static_cast<std::ptrdiff_t>(i),
                                        src.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
    i = to;
  };
  while (i < src.size()) {
    const char c = src[i];
    if (src.compare(i, 2, "//") == 0) {
      advance_to(std::min(src.find('\n', i), src.size()));
    } else if (src.compare(i, 2, "/*") == 0) {
      const std::size_t end = src.find("*/", i + 2);
      advance_to(end == std::string_view::npos ? src.size() : end + 2);
    } else if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"' &&
               (i == 0 || !is_ident(src[i - 1]) || src[i - 1] == '8' || src[i - 1] == 'u' ||
                src[i - 1] == 'U' || src[i - 1] == 'L')) {
      // R"delim( ... )delim"
      const std::size_t open = src.find('(', i + 2);
      if (open == std::string_view::npos) break;
      const std::string close = ")" + std::string(src.substr(i + 2, open - i - 2)) + "\"";
      const std::size_t end = src.find(close, open + 1);
      const std::size_t stop = end == std::string_view::npos ? src.size() : end;
      take(open + 1, stop, line);
      advance_to(std::min(stop + close.size(), src.size()));
    } else if (c == '"' || c == '\'') {
      // A quote inside a number is a digit separator (1'000).
      std::size_t t = i;
      while (t > 0 && is_ident(src[t - 1])) --t;
      if (c == '\'' && t < i && src[t] >= '0' && src[t] <= '9') {
        ++i;
        continue;
      }
      std::size_t j = i + 1;
      while (j < src.size() && src[j] != c && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
      const std::size_t stop = std::min(j, src.size());
      if (c == '"') take(i + 1, stop, line);
      advance_to(std::min(stop + 1, src.size()));
    } else {
      if (c == '\n') ++line;
      ++i;
    }
  }
}

void json_strings(const std::string& path, const nlohmann::json& v, std::vector<Text>& out) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (has_non_ascii(s)) out.push_back({path, s});
  } else if (v.is_structured()) {
    for (const auto& [key, item] : v.items()) {
      if (has_non_ascii(key)) out.push_back({path, key});
      json_strings(path, item, out);
    }
  }
}

// Code points outside ASCII of UTF-8 text; a malformed byte is skipped.
void add_code_points(std::string_view s, std::set<std::uint32_t>& cps) {
  for (std::size_t i = 0; i < s.size();) {
    const omra::Utf8Char c = omra::decode_utf8(s, i);
    if (c.len == 0) {
      ++i;
      continue;
    }
    if (c.cp >= 0x80) cps.insert(c.cp);
    i += c.len;
  }
}

bool write_if_changed(const std::string& path, const std::string& content) {
  std::string old;
  if (read_file(path, old) && old == content) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: program_texts <chars.h> <texts.txt> <file>...\n";
    return 2;
  }
  std::vector<Text> texts;
  for (int a = 3; a < argc; ++a) {
    const std::string path = argv[a];
    std::string content;
    if (!read_file(path, content)) {
      std::cerr << "program_texts: cannot read " << path << "\n";
      return 1;
    }
    if (path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0) {
      const nlohmann::json doc = nlohmann::json::parse(content, nullptr, false);
      if (doc.is_discarded()) {
        std::cerr << "program_texts: " << path << " is not JSON\n";
        return 1;
      }
      json_strings(path, doc, texts);
    } else {
      cpp_literals(path, content, texts);
    }
  }

  std::set<std::uint32_t> cps;
  std::ostringstream listing;
  for (const Text& t : texts) {
    add_code_points(t.text, cps);
    std::string one_line = t.text;
    std::replace(one_line.begin(), one_line.end(), '\n', ' ');
    std::replace(one_line.begin(), one_line.end(), '\t', ' ');
    listing << t.where << '\t' << one_line << '\n';
  }
  std::ostringstream header;
  header
      << "// Generated by tools/program_texts.cpp from the program's texts; not edited by hand.\n"
         "#pragma once\n\nnamespace omra::generated {\n\n"
         "// Every character outside ASCII that a text of the program uses, ascending.\n"
         "inline constexpr char32_t kTextChars[] = {\n";
  for (std::uint32_t cp : cps) header << "    0x" << std::hex << cp << std::dec << ",\n";
  header << "};\n\n}  // namespace omra::generated\n";

  if (!write_if_changed(argv[1], header.str()) || !write_if_changed(argv[2], listing.str())) {
    std::cerr << "program_texts: cannot write the outputs\n";
    return 1;
  }
  return 0;
}
