#pragma once
// Game data for the settings tests, with portraits drawn as their empty place so that nothing
// is fetched.

#include <string>

#include <imgui.h>

#include "settings/settings_data.h"
#include "tests/support/json_text.h"

namespace omra::test {

// Three groups, a task of "dn" with a text and a switch parameter, a task of "thu_thap" and
// one built-in general.
inline SettingsData test_data() {
  SettingsData d;
  d.groups = j(R"([{"ma":"hn","ten":"Hằng ngày"},{"ma":"nt","ten":"x"},{"ma":"dn","ten":"Đánh"}])")
                 .get<Json::array_t>();
  d.tasks = j(R"([{"ma":"t1","nhom":"dn","ten":"Việc 1","xu":"Phụ","mo":"mô tả",
                   "ts":[{"k":"n","t":"text"},{"k":"b","t":"bat","nhan":"Bật"}]},
                  {"ma":"t2","nhom":"thu_thap","ten":"Không hiện"}])")
                .get<Json::array_t>();
  d.tien_son = Json::array();
  d.builtin_generals = j(R"([{"gi":9,"ten":"Na Tra","cap":3,"icon":2,"gioi":1}])");
  d.defaults = [](const std::string& code) {
    return code == "t1" ? j(R"({"n":"5"})") : Json::object();
  };
  d.image = [](const ImageKey&) { ImGui::Dummy(ImVec2(20, 20)); };
  return d;
}

// No game data at all.
inline SettingsData image_only_data() {
  SettingsData d;
  d.image = [](const ImageKey&) { ImGui::Dummy(ImVec2(20, 20)); };
  return d;
}

}  // namespace omra::test
