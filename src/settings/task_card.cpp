/*
 * Draws one task card with ImGui: the header switches, the task's "mo" description, then each
 * parameter described in the task's "ts" array. Parameters of a row type come first, in array
 * order, each as label, editor and hint. Every other type is collected and drawn after them as a
 * headed block. Current values come from resolve_param, so a parameter that was never edited shows
 * its task default. Every editor writes through set_ts_value into the working copy. Text fields
 * keep their buffers across frames in the caller's edit_texts map.
 */
#include "settings/task_card.h"

#include <imgui.h>
#include <misc/cpp/imgui_stdlib.h>

#include <vector>

#include "data/json_fields.h"
#include "engine/truth.h"
#include "settings/list_editors.h"
#include "settings/pickers.h"
#include "settings/settings_widgets.h"
#include "toolkit/format.h"
#include "toolkit/widgets.h"

namespace omra {
namespace {

using settings_ui::kCardHint;
using settings_ui::kCardText;

// "chon" is captioned by the task's "ten". "xu" is captioned by the task's "xu", sits on the same
// line, and is skipped when that caption is empty. The "##member" suffix keeps the two IDs apart
// even when the captions match.
void header_ui(Json& working, std::string_view task_key, const Json& task) {
  for (const char* member : {"chon", "xu"}) {
    const bool is_xu = std::string_view(member) == "xu";
    const std::string caption = json_string(task, is_xu ? "xu" : "ten");
    if (is_xu && caption.empty()) continue;
    if (is_xu) ImGui::SameLine();
    bool on = header_switch_on(working, member, task_key);
    const std::string label = caption + "##" + member;
    if (settings_ui::colour_checkbox(label.c_str(), &on, is_xu ? kCardHint : kCardText))
      set_header_switch(working, member, task_key, on);
  }
}

void so_editor(Json& working, std::string_view task, std::string_view key, const Json& desc,
               const Json& current) {
  const SoRange range = so_range(desc);
  const std::string unit = json_string(desc, "don");
  double v = so_shown_value(current);
  const float start = ImGui::GetCursorScreenPos().x;
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float unit_width = unit.empty() ? 0.0f : ImGui::CalcTextSize(unit.c_str()).x;
  float width = settings_ui::kFieldWidth;
  // The field shrinks by the unit's width plus one item spacing, so field and unit together span
  // kFieldWidth. A wide unit cannot push the field below 40 pixels.
  if (!unit.empty()) width -= unit_width + spacing;
  ImGui::SetNextItemWidth(std::max(width, 40.0f));
  // AlwaysClamp keeps dragged and typed values inside the descriptor's min and max. Only a change
  // is stored, and it goes through so_stored_value.
  if (ImGui::DragScalar("##so", ImGuiDataType_Double, &v, static_cast<float>(range.step),
                        &range.min, &range.max, "%g", ImGuiSliderFlags_AlwaysClamp))
    set_ts_value(working, task, key, so_stored_value(v));
  if (!unit.empty()) {
    // The unit ends where the other editors of the card end.
    ImGui::SameLine(0, 0);
    const float y = ImGui::GetCursorScreenPos().y;
    // The max stops the unit from overlapping the field when the field is held at its 40-pixel
    // floor.
    ImGui::SetCursorScreenPos(ImVec2(
        std::max(start + settings_ui::kFieldWidth - unit_width, ImGui::GetItemRectMax().x), y));
    ImGui::AlignTextToFramePadding();
    ui::text(unit, kCardHint);
  }
}

void text_editor(Json& working, std::string_view task, std::string_view key, const Json& current,
                 std::map<std::string, std::string>& edit_texts) {
  // The key joins task and parameter, so two tasks with the same parameter key keep separate
  // buffers.
  const std::string buffer_key = std::string(task) + "." + std::string(key);
  auto [it, created] = edit_texts.try_emplace(buffer_key, std::string());
  // The buffer is seeded from the stored value only the first time its key is seen. Later frames
  // therefore keep what the user typed instead of rebuilding it from JSON.
  if (created) it->second = text_initial(current);
  ImGui::SetNextItemWidth(settings_ui::kFieldWidth);
  // Each change is stored at once. Text like "42" is stored as the integer 42, while "42a" stays
  // text.
  if (ImGui::InputText("##text", &it->second))
    set_ts_value(working, task, key, text_stored_value(it->second));
}

void param_row_ui(Json& working, std::string_view task, const Json& desc, const Json& defaults,
                  const GeneralChoices& generals, TaskCardState state, const SettingsData& data) {
  const std::string key = json_string(desc, "k");
  const std::string type = json_string(desc, "t");
  std::string label = json_string(desc, "nhan");
  if (label.empty()) label = key;
  const Json current = resolve_param(working, task, key, defaults);
  // The key's ID, on top of the caller's index ID, scopes the fixed "##bat", "##so" and "##text"
  // labels.
  ImGui::PushID(key.c_str());
  settings_ui::label_box(label, kCardText, settings_ui::kLabelWidth, false);
  settings_ui::editor_box(settings_ui::kEditorWidth, [&] {
    if (type == "bat") {
      bool on = set_on(current);
      if (ImGui::Checkbox("##bat", &on)) set_ts_value(working, task, key, on);
    } else if (type == "so") {
      so_editor(working, task, key, desc, current);
    } else if (type == "text") {
      text_editor(working, task, key, current, state.edit_texts);
    } else {
      // Any other row type ("chon", "phap", "diem", "tuong1") becomes a list choice, with options
      // built by options_for_type.
      choice_param_ui(options_for_type(type, desc, data.tien_son, generals), current, working, task,
                      key, data);
    }
  });
  const std::string hint = json_string(desc, "goiY");
  if (!hint.empty()) {
    settings_ui::hint_box(hint);
  } else {
    ImGui::NewLine();
  }
  ImGui::PopID();
}

void param_block_ui(Json& working, std::string_view task, const Json& desc, const Json& defaults,
                    const GeneralChoices& generals, TaskCardState state, const SettingsData& data) {
  const std::string key = json_string(desc, "k");
  const std::string type = json_string(desc, "t");
  std::string label = json_string(desc, "nhan");
  if (label.empty()) label = key;
  ui::space(2);
  ui::text(fill_template(param_text::kBlockHeading, {label}), kCardText);
  ImGui::PushID(key.c_str());
  // The general and team editors get the resolved value. The building list reads the working copy
  // itself and keeps its pending add choice in the caller's map.
  if (type == "tuong") {
    general_slots_ui(desc, resolve_param(working, task, key, defaults), working, task, key,
                     generals, data);
  } else if (type == "doi") {
    team_list_ui(working, task, key, desc, resolve_param(working, task, key, defaults), generals,
                 data);
  } else if (type == "dsNha") {
    building_list_ui(working, task, desc, state.building_add_choice, data);
  } else {
    // An unknown type draws no editor, so nothing writes to its stored value.
    ui::text(fill_template(param_text::kUnknownType, {type}), kCardHint);
  }
  ImGui::PopID();
}

}  // namespace

void task_card_ui(Json& working, std::string_view task_key, const Json& task,
                  const GeneralChoices& generals, TaskCardState state, const SettingsData& data) {
  ImGui::PushID(std::string(task_key).c_str());
  header_ui(working, task_key, task);
  const std::string mo = json_string(task, "mo");
  if (!mo.empty()) ui::text(mo, kCardHint);
  ui::space(4);

  const Json& params = json_member(task, "ts");
  if (params.is_array()) {
    // Without a defaults callback, every parameter absent from "ts" resolves to null.
    const Json defaults =
        data.defaults ? data.defaults(std::string(task_key)) : Json(Json::object());
    // Blocks are kept aside and drawn after all rows, so rows stay together at the top whatever
    // the descriptor order.
    std::vector<const Json*> blocks;
    for (std::size_t i = 0; i < params.size(); ++i) {
      const Json& desc = params[i];
      if (!is_row_type(json_string(desc, "t"))) {
        blocks.push_back(&desc);
        continue;
      }
      ImGui::PushID(static_cast<int>(i));
      param_row_ui(working, task_key, desc, defaults, generals, state, data);
      ImGui::PopID();
      ui::space(2);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      // Block IDs continue past params.size(), so they never equal a row's index. For example,
      // with 5 descriptors the first block gets ID 5.
      ImGui::PushID(static_cast<int>(params.size() + i));
      param_block_ui(working, task_key, *blocks[i], defaults, generals, state, data);
      ImGui::PopID();
    }
  }
  ImGui::PopID();
}

}  // namespace omra
