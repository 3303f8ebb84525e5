#include "client/endpoints.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/embedded.h"
#include "data/json.h"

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

// Copies the text members of `doc[key]` into `out`; false with a message on anything else.
bool read_roles(const Json& doc, const char* key, bool paths,
                std::map<std::string, std::string>& out, std::string& error) {
  const Json& m = json_member(doc, key);
  if (m.is_null() && !doc.contains(key)) return true;
  if (!m.is_object()) {
    error = std::string("\"") + key + "\" phải là một đối tượng";
    return false;
  }
  for (const auto& [role, value] : m.items()) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
      error = std::string("\"") + key + "\" → \"" + role + "\" phải là một chuỗi khác rỗng";
      return false;
    }
    const auto& text = value.get_ref<const std::string&>();
    if (paths && text.front() != '/') {
      error = std::string("\"") + key + "\" → \"" + role + "\" phải bắt đầu bằng \"/\"";
      return false;
    }
    out[role] = text;
  }
  return true;
}

Result<Endpoints> apply(Endpoints base, std::string_view text, bool whole) {
  std::string parse_error;
  const auto doc = parse_json(text, &parse_error);
  if (!doc) return fail("Tệp endpoints không phải JSON: " + parse_error);
  if (!doc->is_object()) return fail("Tệp endpoints phải là một đối tượng JSON");
  if (doc->contains("web_origin")) {
    const Json& o = (*doc)["web_origin"];
    if (!o.is_string() || !valid_origin(o.get_ref<const std::string&>()))
      return fail("\"web_origin\" phải có dạng https://tên-máy (không có \"/\" ở cuối)");
    base.web_origin = o.get<std::string>();
  } else if (whole) {
    return fail("Thiếu \"web_origin\"");
  }
  std::string error;
  if (!read_roles(*doc, "paths", true, base.paths, error)) return fail(error);
  if (!read_roles(*doc, "commands", false, base.commands, error)) return fail(error);
  return base;
}

Endpoints load_process_endpoints() {
  std::string errors;
  Endpoints e =
      endpoints_with_override(builtin_endpoints(), std::getenv("OMRA_ENDPOINTS"), &errors);
  if (!errors.empty()) std::fprintf(stderr, "%s\n", errors.c_str());
  return e;
}

}  // namespace

const std::string& Endpoints::path(std::string_view role) const {
  return lookup(paths, role);
}

const std::string& Endpoints::command(std::string_view role) const {
  return lookup(commands, role);
}

Result<Endpoints> parse_endpoints(std::string_view text) {
  return apply(Endpoints{}, text, true);
}

Result<Endpoints> merge_endpoints(const Endpoints& base, std::string_view override_text) {
  return apply(base, override_text, false);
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
                                  std::string* errors) {
  if (override_path == nullptr || *override_path == '\0') return base;
  std::ifstream in(override_path, std::ios::binary);
  if (!in) {
    if (errors) *errors = std::string("OMRA_ENDPOINTS: không đọc được ") + override_path;
    return base;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto merged = merge_endpoints(base, text.str());
  if (!merged) {
    if (errors)
      *errors =
          std::string("OMRA_ENDPOINTS: bỏ qua ") + override_path + ": " + merged.error().message;
    return base;
  }
  return std::move(merged).value();
}

std::shared_ptr<const Endpoints> shared_endpoints() {
  // Created once and never destroyed: detached threads may still read it at exit.
  static const auto* const kShared = new std::shared_ptr<const Endpoints>(
      std::make_shared<const Endpoints>(load_process_endpoints()));
  return *kShared;
}

const Endpoints& endpoints() {
  return *shared_endpoints();
}

}  // namespace omra
