#pragma once
// The lord's choices as the registration window offers them and lord creation reports them.

#include <array>
#include <cstdint>
#include <string_view>

namespace omra {

struct Profession {
  std::string_view class_name;
  std::string_view attribute;
};

inline constexpr std::array<Profession, 3> kProfessions = {{
    {"Giáp sĩ", "Võ Lực"},
    {"Chân nhân", "Trí Mưu"},
    {"Đạo sĩ", "Nội Chính"},
}};

// Regions 1 to 16, in number order.
inline constexpr std::array<std::string_view, 16> kRegions = {
    "Đông Doanh",    "Đông Lỗ",  "Man Địa", "Thổ Phương", "Hoài Phương", "Vu Tộc",
    "Phương Trượng", "Côn Lôn",  "Hữu Dị",  "Hoài Di",    "Khuyển Giới", "Khương",
    "Kinh Châu",     "Bồng Lai", "Hạ Đài",  "Quỷ Phương"};

inline constexpr std::int64_t kDefaultLordGender = 1;
inline constexpr std::int64_t kDefaultLordProfession = 0;
inline constexpr std::int64_t kDefaultLordRegion = 13;

// An index outside 0 to 2 shows the row of index 0.
constexpr const Profession& profession_of(std::int64_t index) {
  return (index >= 0 && index < 3) ? kProfessions[static_cast<std::size_t>(index)]
                                   : kProfessions[0];
}

// A number outside 1 to 16 shows "Kinh Châu".
constexpr std::string_view region_name(std::int64_t number) {
  return (number >= 1 && number <= 16) ? kRegions[static_cast<std::size_t>(number - 1)]
                                       : kRegions[kDefaultLordRegion - 1];
}

// 1 is male; anything else female.
constexpr std::string_view gender_name(std::int64_t gender) {
  return gender == 1 ? "Nam" : "Nữ";
}

}  // namespace omra
