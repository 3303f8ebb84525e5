// Build-time tool: writes the game-data document scrambled as the program stores it.
// Byte i becomes byte i XOR key XOR the low 8 bits of i * multiplier; the program undoes it.
//   scramble_game_data <input.json> <output.enc> <key 0..255> <multiplier 0..255>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

bool parse_byte(const char* text, std::uint8_t& out) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(text, &end, 0);
  if (end == text || *end != '\0' || v > 255) return false;
  out = static_cast<std::uint8_t>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint8_t key = 0;
  std::uint8_t mult = 0;
  if (argc != 5 || !parse_byte(argv[3], key) || !parse_byte(argv[4], mult)) {
    std::cerr << "usage: scramble_game_data <input> <output> <key 0..255> <multiplier 0..255>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "scramble_game_data: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto low = static_cast<std::uint8_t>((i * mult) & 0xFF);
    bytes[i] = static_cast<char>(static_cast<std::uint8_t>(bytes[i]) ^ key ^ low);
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "scramble_game_data: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
