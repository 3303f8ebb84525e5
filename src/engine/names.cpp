/*
 * Turns game ids and resource keys into display text. Troop ids are first screened against a
 * 64-bit mask that kTroopTable fills at compile time, and only then is the table scanned. Type ids
 * map through a fixed switch. Any id without a name prints as "#" and its number.
 */
#include "engine/names.h"

#include "data/json_fields.h"

namespace omra {
namespace {

// Bit i is set when 1000 + i is a troop id.
constexpr std::uint64_t troop_mask() {
  // Every row id must lie in 1000..1063, or its shift would be out of range; in this constant
  // evaluation that fails to compile. Examples: 1010 sets bit 10, and 1063 sets bit 63.
  std::uint64_t mask = 0;
  for (const TroopRow& row : kTroopTable) mask |= std::uint64_t{1} << (row.id - 1000);
  return mask;
}

// Unmapped ids such as 35 or 100 give an empty view, so the caller picks the fallback text.
std::string_view type_name_or_empty(std::uint64_t id) {
  switch (id) {
    case 0:
      return "—";
    case 1:
      return "Uy danh";
    case 2:
      return "Quan chức";
    case 3:
      return "Tước vị";
    case 4:
      return "Vàng";
    case 5:
      return "Lương thực";
    case 6:
      return "Gỗ";
    case 7:
      return "Đá";
    case 8:
      return "Đồng";
    case 9:
      return "Ruộng lúa";
    case 10:
      return "Trại gỗ";
    case 11:
      return "Mỏ đá";
    case 12:
      return "Mỏ đồng";
    case 13:
      return "Phủ quan";
    case 14:
      return "Thành";
    case 15:
      return "Nhà dân";
    case 16:
      return "Chợ";
    case 17:
      return "Khách điếm";
    case 18:
      return "Kho";
    case 19:
      return "Nhà chiêu mộ";
    case 20:
      return "Tu Tiên Viện";
    case 21:
      return "Lò rèn";
    case 22:
      return "Xưởng chế tạo";
    case 23:
      return "Trại lính";
    case 24:
      return "Trại khinh binh";
    case 25:
      return "Diễn võ trường";
    case 26:
      return "Chuồng ngựa";
    case 27:
      return "Trạm dịch";
    case 28:
      return "Phong hỏa đài";
    case 29:
      return "Miếu bang hội";
    case 30:
      return "Tường thành";
    case 31:
      return "Kỹ thuật canh tác";
    case 32:
      return "Kỹ thuật đốn gỗ";
    case 33:
      return "Kỹ thuật khai đá";
    case 34:
      return "Kỹ thuật luyện kim";
    case 64:
      return "Dân số";
    case 200:
      return "Bệnh viện";
    default:
      return {};
  }
}

}  // namespace

std::string troop_name(std::uint64_t id) {
  static constexpr std::uint64_t kMask = troop_mask();
  // Testing id < 1000 first keeps the unsigned id − 1000 from wrapping, and the 64 bound keeps the
  // shift in range. Example: 1005 has bit 5 clear, so it gives "#1005" without a scan.
  if (id < 1000 || id - 1000 >= 64 || ((kMask >> (id - 1000)) & 1) == 0) return unknown_id_text(id);
  for (const TroopRow& row : kTroopTable)
    if (row.id == id) return std::string(row.name);
  return unknown_id_text(id);
}

std::string named_type_name(std::uint64_t id) {
  const std::string_view name = type_name_or_empty(id);
  return name.empty() ? unknown_id_text(id) : std::string(name);
}

std::string resource_label(std::string_view key) {
  if (key == "gold") return "vàng";
  if (key == "food") return "lương";
  if (key == "wood") return "gỗ";
  if (key == "stone") return "đá";
  if (key == "iron") return "đồng";
  return std::string(key);
}

std::string resource_lines(const Json& resources) {
  std::string out;
  if (!resources.is_object()) return out;
  // Keys come in the Json object's iteration order.
  for (const auto& [key, value] : resources.items()) {
    if (!value.is_number()) continue;
    const std::int64_t amount = to_i64(value);
    // Non-numeric and zero members are skipped, so a non-object or all-zero input gives "".
    if (amount == 0) continue;
    if (!out.empty()) out += ", ";
    // Example: {"food":0,"gold":5,"wood":2} gives "vàng 5, gỗ 2".
    out += resource_label(key);
    out += ' ';
    out += std::to_string(amount);
  }
  return out;
}

}  // namespace omra
