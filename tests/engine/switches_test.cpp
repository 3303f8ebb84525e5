/*
 * Checks that the switch tables kPha1Rows and kPhaSections hold exactly the expected keys,
 * captions and on/off defaults, in order. rows_text turns a run of rows into one "key | caption |
 * on/off" line per row. The sections test also puts a "# title" heading before each section's
 * rows. Each table is then checked with one string comparison, so a reordered, renamed,
 * recaptioned or redefaulted switch, or one moved to another section, fails it.
 */
#include "engine/switches.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/pha1_block.h"

namespace omra {
namespace {

// Templated so it takes both the plain kPha1Rows array and a section's rows member, whatever
// container type that is.
template <typename Rows>
std::string rows_text(const Rows& rows) {
  std::string out;
  for (const SwitchRow& r : rows) {
    // Every row ends in a newline, so the expected text's last line does too. For example, a row
    // {"thu", "Thư — nhận đính kèm", true} gives "thu | Thư — nhận đính kèm | on\n".
    out.append(r.key).append(" | ").append(r.caption).append(r.default_on ? " | on\n" : " | off\n");
  }
  return out;
}

// The tables are shown in the settings window and decide what a round does for a settings
// object that never mentions a switch: a wrong default starts game actions nobody asked for.
TEST(SwitchTables, KeysCaptionsAndDefaultsInOrder) {
  // The Pha 1 rows have no section title, so they are compared on their own, without a heading.
  EXPECT_EQ(rows_text(kPha1Rows),
            "qua_online | Quà online (nhận theo mốc giờ) | on\n"
            "qua_moi_ngay | Quà mỗi ngày (theo mốc nạp) | on\n"
            "diem_danh | Điểm danh 8 ngày | on\n"
            "phuc_loi | Phúc lợi — quà miễn phí mỗi ngày | on\n"
            "thu | Thư — nhận đính kèm | on\n"
            "nhiem_vu | Nhiệm vụ — nhận thưởng đã xong | on\n"
            "an_dan | An dân khi dân tâm thấp | on\n");

  std::string sections;
  for (const SwitchSection& s : kPhaSections) {
    // The heading goes before each section's rows, so moving a row to a neighbouring section
    // changes the text even when the order of keys stays the same.
    sections.append("# ").append(s.title).append("\n");
    sections += rows_text(s.rows);
  }
  EXPECT_EQ(sections,
            "# Pha 2 · Thành\n"
            "p2_tu_dong | TỰ PHÁT TRIỂN: tự xây mới/nâng cấp/nghiên cứu/huấn luyện | on\n"
            "p2_chua_thuong | Chữa thương (cần Bệnh viện) | on\n"
            "p2_sua_tuong | Sửa tường khi độ bền thấp | on\n"
            "p2_chieu_mo | Chiêu mộ: xem tửu quán + làm mới free | on\n"
            "# Pha 3 · Tướng\n"
            "p3_xem_co_khi | Cơ khí / quan cổ | on\n"
            "p3_mac_nhanh | Mặc trang bị nhanh cho tướng | off\n"
            "p3_nang_cap | Nâng cấp tướng (báo cáo) | off\n"
            "p3_lo_ren | Lò rèn | on\n"
            "p3_than_tuong | Thần tướng | on\n"
            "p3_ban_do | Bán đồ thừa theo danh sách trắng | on\n"
            "# Pha 4 · Thế giới\n"
            "p4_phong_hoa | Phong hỏa đài — cảnh báo địch tới | on\n"
            "p4_mapnpc | NPC bản đồ | on\n"
            "p4_mapnpc_refresh | NPC bản đồ — làm mới khi còn lượt free | off\n"
            "p4_don_tru | Đồn trú | on\n"
            "p4_thanh_phu | Thành phụ — thu tô | on\n"
            "p4_hanh_quan | Hành quân / farm đất (cần cấu hình đích) | off\n"
            "# Pha 5 · Hoạt động\n"
            "p5_thap | Tháp Phong Thần | on\n"
            "p5_thap_danh | Leo tháp tự động (cần tướng) | off\n"
            "p5_bat_chu | Bất Chu Sơn | on\n"
            "p5_bat_chu_danh | Đánh Bất Chu Sơn (cần tướng) | off\n"
            "p5_ty_vo | Tỷ võ — đọc lịch/trạng thái | on\n"
            "p5_su_kien | Sự kiện | on\n"
            "p5_cu_diem | Cứ điểm bang | on\n"
            "p5_quoc_chien | Quốc chiến | on\n"
            "p5_kvk | KvK liên server — chỉ đọc | on\n"
            "# Pha 6 · Kinh tế\n"
            "p6_cho | Chợ / sàn giao dịch | on\n"
            "p6_hop_dong | Hợp đồng thương nhân | on\n"
            "p6_bang | Bang hội — đóng góp / kỹ năng bang | on\n"
            "p6_su_kien_panel | Panel sự kiện — nhận/đổi thưởng theo mốc | on\n");
}

}  // namespace
}  // namespace omra
