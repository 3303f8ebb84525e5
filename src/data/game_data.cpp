/*
 * Loads the game's data document from bytes linked into the program: each byte is XORed with a
 * build-time key and the low byte of its index times a multiplier, then checked as UTF-8 and
 * parsed as JSON. The document is built once, on first use of GAME_DATA, and a failure there ends
 * the process with the reason. The accessors read the lists and per-code default parameters from
 * it, giving an empty list or object when a member is absent or of another type.
 */
#include "data/game_data.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/embedded.h"
#include "data/json_reader.h"
#include "data/utf8.h"

OMRA_DECLARE_BLOB(dodere_data)

#ifndef OMRA_GAME_DATA_KEY
#error "OMRA_GAME_DATA_KEY is set by the build"
#endif
#ifndef OMRA_GAME_DATA_MULTIPLIER
#error "OMRA_GAME_DATA_MULTIPLIER is set by the build"
#endif

namespace omra {
namespace {

// Ends the program with the asset's message: nothing can work without the document.
[[noreturn]] void die(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  // Flushes every stream by hand, since _Exit skips the flush a normal exit does.
  std::fflush(nullptr);
  // No static destructors: detached threads may still be running.
  std::_Exit(EXIT_FAILURE);
}

// A function-local static, so the asset is decoded on the first call only, and threads calling
// first at the same time wait for that one result.
const Json& forced_document() {
  // Never destroyed: detached threads may still read it while the program exits.
  static const Json* const doc = new Json(
      game_data_or_exit(embedded::dodere_data(), OMRA_GAME_DATA_KEY, OMRA_GAME_DATA_MULTIPLIER));
  return *doc;
}

}  // namespace

Json game_data_or_exit(std::span<const unsigned char> asset, std::uint8_t key,
                       std::uint8_t multiplier) {
  Expected<Json, std::string> v = load_game_data(asset, key, multiplier);
  if (!v) die(v.error());
  return std::move(v).value();
}

std::string scramble_game_data(std::span<const unsigned char> bytes, std::uint8_t key,
                               std::uint8_t multiplier) {
  std::string out(bytes.size(), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The mask depends on position: with multiplier 3, byte 100 uses 300 & 0xFF = 44. XOR with the
    // same key and mask again restores the bytes, so this one function both writes and reads the
    // asset.
    const auto low = static_cast<std::uint8_t>((i * multiplier) & 0xFF);
    out[i] = static_cast<char>(bytes[i] ^ key ^ low);
  }
  return out;
}

Expected<Json, std::string> load_game_data(std::span<const unsigned char> asset, std::uint8_t key,
                                           std::uint8_t multiplier) {
  std::string text = scramble_game_data(asset, key, multiplier);
  // Checked before the JSON parser, so broken encoding and broken JSON get different messages.
  if (!is_valid_utf8(text)) return Unexpected("dodere_data.enc hỏng (utf8): " + utf8_error(text));
  Expected<Json, JsonParseError> v = parse_json(text);
  if (!v) return Unexpected("dodere_data.enc hỏng (json): " + v.error().message);
  return std::move(v).value();
}

Expected<Json, std::string> load_embedded_data() {
  return load_game_data(embedded::dodere_data(), OMRA_GAME_DATA_KEY, OMRA_GAME_DATA_MULTIPLIER);
}

Json::array_t nhom_list_of(const Json& document) {
  const Json& v = json_member(document, "nhom");
  // Anything other than an array yields an empty list; the list is returned as a copy.
  return v.is_array() ? v.get<Json::array_t>() : Json::array_t{};
}

Json::array_t viec_list_of(const Json& document) {
  const Json& v = json_member(document, "viec");
  return v.is_array() ? v.get<Json::array_t>() : Json::array_t{};
}

Json default_params_of(const Json& document, const std::string& code) {
  const Json& base = json_member(json_member(document, "ts_mac_dinh"), code);
  // Keys from "ts_bo2" only fill keys that "ts_mac_dinh" lacks: base {"a":1} with more
  // {"a":2,"b":3} gives {"a":1,"b":3}.
  Json out = base.is_object() ? base : Json::object();
  const Json& more = json_member(json_member(document, "ts_bo2"), code);
  if (more.is_object()) {
    for (auto it = more.begin(); it != more.end(); ++it) {
      if (!out.contains(it.key())) out[it.key()] = it.value();
    }
  }
  return out;
}

const Json& GAME_DATA() {
  return forced_document();
}

const Json::array_t& NHOM_LIST() {
  // Built once from the document and never freed, like the document itself, so threads may still
  // read it while the program exits.
  static const Json::array_t* const list = new Json::array_t(nhom_list_of(GAME_DATA()));
  return *list;
}

const Json::array_t& VIEC_LIST() {
  static const Json::array_t* const list = new Json::array_t(viec_list_of(GAME_DATA()));
  return *list;
}

Json default_params(const std::string& code) {
  return default_params_of(GAME_DATA(), code);
}

}  // namespace omra
