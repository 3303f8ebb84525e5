/*
 * Declares the Pha 2 to Pha 6 switch rows as compile-time tables grouped into sections; phase_vars
 * walks every section's rows to read each key from the settings, falling back to the row's
 * default.
 */
#pragma once
// The switch tables of the round: the Pha 2 to Pha 6 sections here, the Pha 1 rows beside their
// tasks (engine/pha1_block.h). The settings window lists the same rows, with the same captions
// and defaults.

#include <array>
#include <span>
#include <string_view>

namespace omra {

// key is the name in the settings and the phase variables, caption the text shown beside it,
// default_on the value used when the settings lack the key.
struct SwitchRow {
  std::string_view key;
  std::string_view caption;
  bool default_on;
};

// Each array's size must equal the count of rows listed; a larger size adds value-initialized rows
// with an empty key and default off.
inline constexpr std::array<SwitchRow, 4> kPha2Rows{{
    {"p2_tu_dong", "TỰ PHÁT TRIỂN: tự xây mới/nâng cấp/nghiên cứu/huấn luyện", true},
    {"p2_chua_thuong", "Chữa thương (cần Bệnh viện)", true},
    {"p2_sua_tuong", "Sửa tường khi độ bền thấp", true},
    {"p2_chieu_mo", "Chiêu mộ: xem tửu quán + làm mới free", true},
}};

inline constexpr std::array<SwitchRow, 6> kPha3Rows{{
    {"p3_xem_co_khi", "Cơ khí / quan cổ", true},
    {"p3_mac_nhanh", "Mặc trang bị nhanh cho tướng", false},
    {"p3_nang_cap", "Nâng cấp tướng (báo cáo)", false},
    {"p3_lo_ren", "Lò rèn", true},
    {"p3_than_tuong", "Thần tướng", true},
    {"p3_ban_do", "Bán đồ thừa theo danh sách trắng", true},
}};

inline constexpr std::array<SwitchRow, 6> kPha4Rows{{
    {"p4_phong_hoa", "Phong hỏa đài — cảnh báo địch tới", true},
    {"p4_mapnpc", "NPC bản đồ", true},
    {"p4_mapnpc_refresh", "NPC bản đồ — làm mới khi còn lượt free", false},
    {"p4_don_tru", "Đồn trú", true},
    {"p4_thanh_phu", "Thành phụ — thu tô", true},
    {"p4_hanh_quan", "Hành quân / farm đất (cần cấu hình đích)", false},
}};

inline constexpr std::array<SwitchRow, 9> kPha5Rows{{
    {"p5_thap", "Tháp Phong Thần", true},
    {"p5_thap_danh", "Leo tháp tự động (cần tướng)", false},
    {"p5_bat_chu", "Bất Chu Sơn", true},
    {"p5_bat_chu_danh", "Đánh Bất Chu Sơn (cần tướng)", false},
    {"p5_ty_vo", "Tỷ võ — đọc lịch/trạng thái", true},
    {"p5_su_kien", "Sự kiện", true},
    {"p5_cu_diem", "Cứ điểm bang", true},
    {"p5_quoc_chien", "Quốc chiến", true},
    {"p5_kvk", "KvK liên server — chỉ đọc", true},
}};

inline constexpr std::array<SwitchRow, 4> kPha6Rows{{
    {"p6_cho", "Chợ / sàn giao dịch", true},
    {"p6_hop_dong", "Hợp đồng thương nhân", true},
    {"p6_bang", "Bang hội — đóng góp / kỹ năng bang", true},
    {"p6_su_kien_panel", "Panel sự kiện — nhận/đổi thưởng theo mốc", true},
}};

// rows views one of the static arrays above, so it stays valid for the whole run; every key in a
// section starts with that phase's own pN_ piece.
struct SwitchSection {
  std::string_view title;
  std::span<const SwitchRow> rows;
};

// Pha 2 to Pha 6, one section each, in phase order.
inline constexpr std::array<SwitchSection, 5> kPhaSections{{
    {"Pha 2 · Thành", kPha2Rows},
    {"Pha 3 · Tướng", kPha3Rows},
    {"Pha 4 · Thế giới", kPha4Rows},
    {"Pha 5 · Hoạt động", kPha5Rows},
    {"Pha 6 · Kinh tế", kPha6Rows},
}};

}  // namespace omra
