/*
 * Creates the missing lord of a logged-in account and picks its name. A name typed in the settings
 * is sent once if it fits the weight limit. Without one, the server's name list supplies free
 * candidates, and a generated name is used when the list gives none. A refused candidate is
 * replaced by another one taken at random, for up to kMaxLordAttempts sends in all. Each outcome
 * except an existing lord is logged as one line with the account tag.
 */
#include "app/lord_creation.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <utility>

#include "app/lord_tables.h"
#include "client/client.h"
#include "client/commands.h"
#include "data/json_fields.h"
#include "engine/truth.h"
#include "records/account.h"
#include "records/log.h"

namespace omra {
namespace {

// Name parts for generate_lord_name. Many contain accented letters, which weigh 2 each.
constexpr std::array<std::string_view, 12> kFamily = {
    "Lý", "Trần", "Lê", "Nguyễn", "Phạm", "Hoàng", "Vũ", "Đặng", "Bùi", "Đỗ", "Hồ", "Ngô"};
constexpr std::array<std::string_view, 8> kMiddle = {"Văn",   "Hữu",  "Đức",  "Minh",
                                                     "Quang", "Ngọc", "Xuân", "Thanh"};
constexpr std::array<std::string_view, 16> kGiven = {
    "Long", "Hổ",   "Phong", "Vân",  "Sơn",  "Hải",  "Thiên", "Địa",
    "Anh",  "Dũng", "Kiệt",  "Tuấn", "Hùng", "Mạnh", "Cường", "Phúc"};
constexpr std::string_view kFallbackName = "Lý Long";
// Rounds of generate_lord_name before it gives up and uses kFallbackName.
constexpr int kGenerateTries = 20;

// ASCII white space only, so trim_name keeps non-ASCII spaces.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The name of a name-list object: "name", else "ten", else "emperorName", whichever is text.
std::string object_name(const Json& o) {
  // The first key that holds a string wins even when that string is empty, and
  // free_name_candidates then drops the entry.
  for (const char* k : {"name", "ten", "emperorName"}) {
    const Json& v = json_member(o, k);
    if (v.is_string()) return v.get<std::string>();
  }
  return {};
}

// Any one of these keys being set in the loose sense marks the name as taken.
bool marked_used(const Json& o) {
  for (const char* k : {"used", "daDung", "taken", "coNguoiDung", "isUsed"}) {
    if (set_on(json_member(o, k))) return true;
  }
  return false;
}

template <std::size_t N>
std::string_view pick_from(const std::array<std::string_view, N>& list,
                           const std::function<std::size_t(std::size_t)>& pick) {
  // The modulo keeps the index in range even when `pick` returns `size` or more.
  return list[pick(N) % N];
}

// Removing the chosen name means a retry never sends the same entry again. A single name is taken
// without calling random_pick.
std::string take_candidate(std::vector<std::string>& candidates) {
  const std::size_t i = candidates.size() == 1 ? 0 : random_pick(candidates.size());
  std::string name = std::move(candidates[i]);
  candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
  return name;
}

}  // namespace

LordChoices lord_choices_of(const Json& cfg) {
  const Json& t = json_member(cfg, "tao_nv");
  LordChoices c;
  // A missing, non-object or empty "tao_nv" leaves every default in place.
  if (!t.is_object() || t.empty()) return c;
  c.name = json_string(t, "ten");
  c.gender = json_i64(t, "gioi_tinh");
  c.profession = json_i64(t, "nghe");
  c.region = json_i64(t, "vung");
  return c;
}

std::size_t lord_name_weight(std::string_view name) {
  std::size_t weight = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // Continuation bytes belong to the code point already counted.
    if ((c & 0xC0) == 0x80) continue;
    weight += (c >= 0x20 && c <= 0x7E) ? 1 : 2;
  }
  return weight;
}

std::string trim_name(std::string_view name) {
  while (!name.empty() && is_blank(name.front())) name.remove_prefix(1);
  while (!name.empty() && is_blank(name.back())) name.remove_suffix(1);
  return std::string(name);
}

std::vector<std::string> free_name_candidates(const Json& reply) {
  // The reply may be the array itself; otherwise the first of "names", "list" and "data" that
  // holds an array is used.
  const Json* list = reply.is_array() ? &reply : nullptr;
  for (const char* k : {"names", "list", "data"}) {
    if (list) break;
    const Json& v = json_member(reply, k);
    if (v.is_array()) list = &v;
  }
  std::vector<std::string> out;
  if (!list) return out;
  // Entries that are neither strings nor objects are skipped.
  for (const Json& e : *list) {
    if (e.is_string()) {
      if (!e.get_ref<const std::string&>().empty()) out.push_back(e.get<std::string>());
    } else if (e.is_object()) {
      std::string name = object_name(e);
      if (!name.empty() && !marked_used(e)) out.push_back(std::move(name));
    }
  }
  return out;
}

std::size_t random_pick(std::size_t size) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  // A clock reading before the epoch keeps the fixed seed.
  if (ts.tv_sec >= 0) {
    seed = static_cast<std::uint64_t>(ts.tv_sec) * 1000000000ull +
           static_cast<std::uint64_t>(ts.tv_nsec);
  }
  // Mixing in the process id makes processes that read the same instant get different seeds.
  seed ^= static_cast<std::uint64_t>(::getpid()) * 0x2545F4914F6CDD1Dull;
  std::uint64_t x = seed ^ (seed << 13);
  x ^= x >> 7;
  x ^= x << 17;
  // The xorshift steps spread the seed's bits before the modulo. A size of 0 gives 0.
  return size == 0 ? 0 : static_cast<std::size_t>(x % size);
}

std::string generate_lord_name(const std::function<std::size_t(std::size_t)>& pick) {
  // Each round makes a three-part name first, then a fresh two-part one from new picks, and takes
  // the first that weighs at most 15.
  for (int i = 0; i < kGenerateTries; ++i) {
    std::string three = std::string(pick_from(kFamily, pick)) + " " +
                        std::string(pick_from(kMiddle, pick)) + " " +
                        std::string(pick_from(kGiven, pick));
    if (lord_name_weight(three) <= kMaxLordNameWeight) return three;
    std::string two =
        std::string(pick_from(kFamily, pick)) + " " + std::string(pick_from(kGiven, pick));
    if (lord_name_weight(two) <= kMaxLordNameWeight) return two;
  }
  return std::string(kFallbackName);
}

bool lord_exists(const Json& player) {
  return set_on(json_member(player, "emperorCreated"));
}

void create_lord(Account& account, const std::shared_ptr<Client>& client,
                 const std::shared_ptr<LogSink>& log) {
  const std::string tag = account_tag(account);
  // When the player cannot be read, no creation is attempted, since an existing lord cannot be
  // ruled out.
  Result<JsonPtr> player = fetch_player(*client);
  if (!player) {
    log_line(log, tag, "  ! Tạo quân chủ: không đọc được hồ sơ: " + player.error().message);
    return;
  }
  // A null document goes on to creation as if no lord existed.
  if (*player && lord_exists(**player)) return;

  // The choices are copied out inside cfg.with, so no settings lock is held during the requests
  // below.
  const LordChoices choices =
      account.cfg.with([](const Json& cfg) { return lord_choices_of(cfg); });
  const std::string typed = trim_name(choices.name);
  std::vector<std::string> candidates;
  std::string name;
  if (!typed.empty()) {
    // A typed name is never shortened or replaced; one that is too heavy stops creation with a
    // line.
    if (lord_name_weight(typed) > kMaxLordNameWeight) {
      log_line(log, tag,
               "✖ Tên nhân vật \"" + typed +
                   "\" quá dài (tối đa 15, chữ có dấu tính 2) — chưa tạo quân chủ.");
      return;
    }
    name = typed;
  } else {
    Result<Json> list = http_get(*client, client->endpoints->path("name_list"));
    if (list) candidates = free_name_candidates(*list);
    // An unreadable or empty name list still leaves one generated name to send.
    if (candidates.empty()) candidates.push_back(generate_lord_name());
    name = take_candidate(candidates);
  }

  const std::string& command = client->endpoints->command("lord_creation");
  // Attempt 1 is the first send, and the third failure ends the loop.
  for (int attempt = 1;; ++attempt) {
    const Json args = {{"emperorName", name},
                       {"gender", choices.gender},
                       {"professionType", choices.profession},
                       {"area", choices.region}};
    Result<Json> sent = send_command(*client, command, args);
    if (sent) {
      const Profession& p = profession_of(choices.profession);
      log_line(log, tag,
               "✔ Đã tạo quân chủ " + name + " — " + std::string(gender_name(choices.gender)) +
                   " · " + std::string(p.class_name) + " (" + std::string(p.attribute) +
                   ") · vùng " + std::string(region_name(choices.region)) + ".");
      return;
    }
    // A typed name gets a single send. Otherwise sending stops once kMaxLordAttempts is reached or
    // no candidates remain. A lone generated name therefore gets one send.
    if (!typed.empty() || attempt >= kMaxLordAttempts || candidates.empty()) {
      log_line(log, tag, "✖ Tạo quân chủ thất bại: " + sent.error().message);
      return;
    }
    name = take_candidate(candidates);
  }
}

}  // namespace omra
