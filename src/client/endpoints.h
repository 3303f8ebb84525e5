#pragma once
// Where the game lives: its web origin, every request path and every command name, by role.
// The built-in values come from assets/game_endpoints.json; the file named by the environment
// variable OMRA_ENDPOINTS replaces them member by member.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "client/result.h"

namespace omra {

struct Endpoints {
  // Scheme and host (and port), no trailing slash: "https://omra.example".
  std::string web_origin;
  // Role (snake_case) -> path beginning with "/".
  std::map<std::string, std::string> paths;
  // Role (snake_case) -> command name.
  std::map<std::string, std::string> commands;

  // The value of a role; an unknown role gives the empty text.
  const std::string& path(std::string_view role) const;
  const std::string& command(std::string_view role) const;
};

// The process-wide endpoints: built-in, then the OMRA_ENDPOINTS override. Loaded once on first
// use and never destroyed; a bad override file is reported on stderr and ignored.
const Endpoints& endpoints();
std::shared_ptr<const Endpoints> shared_endpoints();

// The built-in document alone.
Endpoints builtin_endpoints();

// A whole endpoints document: "web_origin" (text), "paths" and "commands" (objects of texts).
Result<Endpoints> parse_endpoints(std::string_view text);

// `base` with every member of the override document put in place of its own; the override may
// give any subset of the three members and of the roles.
Result<Endpoints> merge_endpoints(const Endpoints& base, std::string_view override_text);

// What endpoints() does, with the override file given (nullptr or "" for none); problems with
// the file are written to `errors` and leave `base` as it is.
Endpoints endpoints_with_override(const Endpoints& base, const char* override_path,
                                  std::string* errors);

}  // namespace omra
