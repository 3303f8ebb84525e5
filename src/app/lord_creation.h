#pragma once
// The lord character a fresh game account lacks, created right after each login by the login
// and registration jobs: with the name the user chose, else a free name from the server or a
// generated Vietnamese name.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/json.h"

namespace omra {

struct Account;
struct Client;
struct LogSink;

inline constexpr std::size_t kMaxLordNameWeight = 15;
inline constexpr int kMaxLordAttempts = 3;

struct LordChoices {
  std::string name;
  std::int64_t gender = 1;
  std::int64_t profession = 0;
  std::int64_t region = 13;
};

// From a settings object's "tao_nv"; missing, not an object or empty: the defaults.
LordChoices lord_choices_of(const Json& cfg);

// 1 per code point from U+0020 to U+007E, 2 for every other one.
std::size_t lord_name_weight(std::string_view name);

// Leading and trailing white space removed.
std::string trim_name(std::string_view name);

// The free names of a name-list reply, in list order.
std::vector<std::string> free_name_candidates(const Json& reply);

// A position below `size` (size > 0) from the clock and the process id.
std::size_t random_pick(std::size_t size);

// A generated "family middle given" (or "family given") name of weight at most 15.
std::string generate_lord_name(const std::function<std::size_t(std::size_t)>& pick = random_pick);

// "emperorCreated" true in the loose sense: the lord exists.
bool lord_exists(const Json& player);

// Creates the lord when the player has none; every outcome but "already there" is one tagged
// line. Blocks the caller for its requests; holds no account lock across them.
void create_lord(Account& account, const std::shared_ptr<Client>& client,
                 const std::shared_ptr<LogSink>& log);

}  // namespace omra
