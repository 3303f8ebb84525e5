// The servers as the options of the forms' combo boxes.

#include "ui_main/server_table.h"

#include <imgui.h>

namespace omra {

void server_options_ui(std::string& server) {
  for (const ServerOption& s : kServerTable) {
    const std::string label(s.label);
    if (ImGui::Selectable(label.c_str(), server == s.code)) server = std::string(s.code);
  }
}

}  // namespace omra
