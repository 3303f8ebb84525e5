#pragma once
// Where the game lives: its web origin, every request path and every command name, by role.
// The built-in values come from assets/game_endpoints.json; the file named by the environment
// variable OMRA_ENDPOINTS replaces them member by member.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
// use and never destroyed; a bad override file is ignored as a whole.
const Endpoints& endpoints();
std::shared_ptr<const Endpoints> shared_endpoints();

// What was wrong with the OMRA_ENDPOINTS file when the process-wide endpoints were loaded (loads
// them when they are not yet): one log line for each problem, naming the file.
const std::vector<std::string>& endpoints_problems();

// The built-in document alone.
Endpoints builtin_endpoints();

// A whole endpoints document: "web_origin" (text), "paths" and "commands" (objects of texts).
Result<Endpoints> parse_endpoints(std::string_view text);

// `base` with every member of the override document put in place of its own; the override may
// give any subset of the three members and of the roles.
Result<Endpoints> merge_endpoints(const Endpoints& base, std::string_view override_text);

// What endpoints() does, with the override file given (nullptr or "" for none). A file with
// any problem leaves `base` as it is; each problem is added to `problems` as a log line
// "✖ OMRA_ENDPOINTS: bỏ qua <path>: <reason>".
// Far more than any settings file needs.
inline constexpr std::size_t kMaxEndpointsFileBytes = 1u << 20;

Endpoints endpoints_with_override(const Endpoints& base, const char* override_path,
                                  std::vector<std::string>* problems);

}  // namespace omra
