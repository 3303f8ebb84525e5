#include "client/endpoints.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <variant>
#include <vector>

#include "data/embedded.h"
#include "data/errno_text.h"
#include "data/json.h"
#include "data/json_reader.h"
#include "data/regular_file.h"
#include "data/utf8.h"

OMRA_DECLARE_BLOB(game_endpoints)

namespace omra {
namespace {

const std::string& lookup(const std::map<std::string, std::string>& m, std::string_view role) {
  static const std::string* const kEmpty = new std::string();
  const auto it = m.find(std::string(role));
  return it == m.end() ? *kEmpty : it->second;
}

bool valid_origin(const std::string& origin) {
  std::string_view rest;
  if (origin.starts_with("https://")) {
    rest = std::string_view(origin).substr(8);
  } else if (origin.starts_with("http://")) {
    rest = std::string_view(origin).substr(7);
  } else {
    return false;
  }
  // A host (and port) only: no path, query, user information or white space.
  return !rest.empty() && rest.find_first_of("/?#@ \t\r\n") == std::string_view::npos;
}

// C0 and C1 controls and DEL (and bytes that are not UTF-8, which JSON text never gives): a NUL
// cuts every URL made from the text where the HTTP client reads it, and none of them has a place
// in a host name.
bool has_control_character(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = decode_utf8(text, at);
    if (c.len == 0 || c.cp < 0x20 || (c.cp >= 0x7F && c.cp <= 0x9F)) return true;
    at += c.len;
  }
  return false;
}

// Copies the text members of `doc[key]` into `out`; one problem for each member that is wrong.
void read_roles(const Json& doc, const char* key, bool paths,
                std::map<std::string, std::string>& out, std::vector<std::string>& problems) {
  if (!doc.contains(key)) return;
  const Json& m = doc[key];
  if (!m.is_object()) {
    problems.push_back(std::string("\"") + key + "\" phải là một đối tượng");
    return;
  }
  for (const auto& [role, value] : m.items()) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
      problems.push_back(std::string("\"") + key + "\" → \"" + role +
                         "\" phải là một chuỗi khác rỗng");
      continue;
    }
    const auto& text = value.get_ref<const std::string&>();
    if (paths && text.front() != '/') {
      problems.push_back(std::string("\"") + key + "\" → \"" + role + "\" phải bắt đầu bằng \"/\"");
      continue;
    }
    out[role] = text;
  }
}

// `base` with the document's members in place, or every problem found in it.
std::variant<Endpoints, std::vector<std::string>> apply(Endpoints base, std::string_view text,
                                                        bool whole) {
  const auto doc = parse_json(text);
  if (!doc)
    return std::vector<std::string>{"Tệp endpoints không phải JSON: " + doc.error().message};
  if (!doc->is_object())
    return std::vector<std::string>{"Tệp endpoints phải là một đối tượng JSON"};
  std::vector<std::string> problems;
  if (doc->contains("web_origin")) {
    const Json& o = (*doc)["web_origin"];
    if (o.is_string() && has_control_character(o.get_ref<const std::string&>())) {
      problems.push_back("\"web_origin\" không được chứa ký tự điều khiển");
    } else if (!o.is_string() || !valid_origin(o.get_ref<const std::string&>())) {
      problems.push_back("\"web_origin\" phải có dạng https://tên-máy (không có \"/\" ở cuối)");
    } else {
      base.web_origin = o.get<std::string>();
    }
  } else if (whole) {
    problems.push_back("Thiếu \"web_origin\"");
  }
  read_roles(*doc, "paths", true, base.paths, problems);
  read_roles(*doc, "commands", false, base.commands, problems);
  if (!problems.empty()) return problems;
  return base;
}

Result<Endpoints> as_result(std::variant<Endpoints, std::vector<std::string>> applied) {
  if (auto* e = std::get_if<Endpoints>(&applied)) return std::move(*e);
  std::string message;
  for (const std::string& p : std::get<std::vector<std::string>>(applied))
    message += (message.empty() ? "" : "; ") + p;
  return fail(ErrorKind::bad_setting, std::move(message));
}

struct ProcessEndpoints {
  Endpoints endpoints;
  std::vector<std::string> problems;
};

const ProcessEndpoints& process_endpoints() {
  // Created once and never destroyed: detached threads may still read it at exit.
  static const ProcessEndpoints* const kLoaded = [] {
    auto* loaded = new ProcessEndpoints;
    // Nothing in the program changes its environment, so reading it from any thread is safe.
    const char* override_text = std::getenv("OMRA_ENDPOINTS");  // NOLINT(concurrency-mt-unsafe)
    loaded->endpoints =
        endpoints_with_override(builtin_endpoints(), override_text, &loaded->problems);
    return loaded;
  }();
  return *kLoaded;
}

}  // namespace

const std::string& Endpoints::path(std::string_view role) const {
  return lookup(paths, role);
}

const std::string& Endpoints::command(std::string_view role) const {
  return lookup(commands, role);
}

Result<Endpoints> parse_endpoints(std::string_view text) {
  return as_result(apply(Endpoints{}, text, true));
}

Result<Endpoints> merge_endpoints(const Endpoints& base, std::string_view override_text) {
  return as_result(apply(base, override_text, false));
}

Endpoints builtin_endpoints() {
  const auto blob = embedded::game_endpoints();
  auto parsed =
      parse_endpoints(std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()));
  if (!parsed) {
    // The asset is checked by the tests; a broken build must not limp on with empty names.
    std::fprintf(stderr, "game_endpoints.json hỏng: %s\n", parsed.error().message.c_str());
    std::abort();
  }
  return std::move(parsed).value();
}

Endpoints endpoints_with_override(const Endpoints& base, const char* override_path,
                                  std::vector<std::string>* problems) {
  if (override_path == nullptr || *override_path == '\0') return base;
  const std::string named = std::string("✖ OMRA_ENDPOINTS: bỏ qua ") + override_path + ": ";
  // A FIFO or a device in its place must not stall start-up.
  FileRead file = read_regular_file(override_path, kMaxEndpointsFileBytes);
  if (file.outcome != FileReadOutcome::ok) {
    if (problems) {
      const std::string why =
          file.outcome == FileReadOutcome::missing ? errno_text(ENOENT) : file.reason;
      problems->push_back(named + "không đọc được (" + why + ")");
    }
    return base;
  }
  auto applied = apply(base, file.text, false);
  if (auto* e = std::get_if<Endpoints>(&applied)) return std::move(*e);
  if (problems) {
    for (const std::string& p : std::get<std::vector<std::string>>(applied))
      problems->push_back(named + p);
  }
  return base;
}

std::shared_ptr<const Endpoints> shared_endpoints() {
  static const auto* const kShared = new std::shared_ptr<const Endpoints>(
      std::make_shared<const Endpoints>(process_endpoints().endpoints));
  return *kShared;
}

const std::vector<std::string>& endpoints_problems() {
  return process_endpoints().problems;
}

const Endpoints& endpoints() {
  return *shared_endpoints();
}

}  // namespace omra
