#pragma once
// The game-data document built into the program: task groups ("nhom"), the task catalogue with
// its parameter descriptors ("viec"), default parameters ("ts_mac_dinh", "ts_bo2"), map targets
// ("tienSon") and built-in generals ("tuong"). Stored scrambled as dodere_data.enc, unscrambled
// and parsed once on first use; a damaged asset ends the program.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/expected.h"
#include "data/json.h"

namespace omra {

// Byte i of the asset is the document's byte i XOR key XOR the low 8 bits of i * multiplier.
// The same function scrambles and unscrambles.
std::string scramble_game_data(std::span<const unsigned char> bytes, std::uint8_t key,
                               std::uint8_t multiplier);

// Unscrambles and parses an asset, or gives the message the program ends with:
// "dodere_data.enc hỏng (utf8) ..." or "dodere_data.enc hỏng (json) ...".
Expected<Json, std::string> load_game_data(std::span<const unsigned char> asset, std::uint8_t key,
                                           std::uint8_t multiplier);

// load_game_data, ending the program with its message on standard error when it fails.
Json game_data_or_exit(std::span<const unsigned char> asset, std::uint8_t key,
                       std::uint8_t multiplier);

// The built-in asset parsed with the build's key and multiplier (the process-wide accessors
// below end the program on failure; this one does not).
Expected<Json, std::string> load_embedded_data();

// The document's "nhom" / "viec" member when it is an array, else empty.
Json::array_t nhom_list_of(const Json& document);
Json::array_t viec_list_of(const Json& document);

// ts_mac_dinh[code] completed by the members of ts_bo2[code] it lacks; always an object.
Json default_params_of(const Json& document, const std::string& code);

// Process-wide, computed once on first use (thread-safe), never destroyed.
const Json& GAME_DATA();
const Json::array_t& NHOM_LIST();
const Json::array_t& VIEC_LIST();
Json default_params(const std::string& code);

}  // namespace omra
