/*
 * Draws the drop-down pickers of a task card. The text and portrait each picker shows come from
 * choice_shown or general_shown. A list-choice click stores the option's value at once through
 * set_ts_value. A general picker only writes into the caller's slot; general_slots_ui compares
 * each slot afterwards and stores the filled ones when any changed. Portraits are drawn only when
 * data.image is set.
 */
#include "settings/pickers.h"

#include <imgui.h>

#include <functional>

#include "images/image_texture.h"
#include "settings/settings_widgets.h"
#include "settings/task_card.h"
#include "toolkit/widgets.h"

namespace omra {
namespace {

constexpr float kChoiceBoxWidth = settings_ui::kFieldWidth;
constexpr float kGeneralBoxWidth = 150;

// Does nothing without a key or an image callback. Otherwise SameLine keeps the following widget
// on the portrait's row.
void draw_image(const std::optional<ImageKey>& key, const SettingsData& data) {
  if (!key || !data.image) return;
  data.image(*key);
  ImGui::SameLine();
}

// Joins the parts with "_", skipping the separator while the output is still empty. For example,
// {"tg", "T", "k", "2"} gives "tg_T_k_2".
std::string join_id(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) {
    if (!out.empty()) out += '_';
    out.append(p);
  }
  return out;
}

}  // namespace

void choice_param_ui(const ChoiceOptions& options, const Json& current, Json& working,
                     std::string_view task, std::string_view key, const SettingsData& data) {
  const Shown shown = choice_shown(options, current);
  // "##" hides the label, so only the id part separates this combo from others.
  const std::string id = "##" + join_id({"chon", task, key});
  // The portrait sits inside the box, in front of its text, so the box starts where the other
  // editors of the card start, with or without one.
  std::function<void()> image;
  // The lambda captures `shown` by reference, which stays alive for the combo_box call. With no
  // portrait or no callback, `image` is left empty.
  if (shown.image && data.image) image = [&] { data.image(*shown.image); };
  ui::combo_box(
      id.c_str(), shown.text, kChoiceBoxWidth,
      [&] {
        for (std::size_t i = 0; i < options.size(); ++i) {
          const ChoiceOption& o = options[i];
          ImGui::PushID(static_cast<int>(i));
          draw_image(o.image, data);
          // The highlight follows json_equal against `current`, and clicking an option that is
          // already selected stores its value again.
          if (ImGui::Selectable(o.label.c_str(), json_equal(o.value, current)))
            set_ts_value(working, task, key, o.value);
          ImGui::PopID();
        }
      },
      image);
}

void id_combo(const std::string& id, const GeneralChoices& generals, std::int64_t& slot,
              const SettingsData& data) {
  const Shown shown = general_shown(generals, slot);
  draw_image(shown.image, data);
  const std::string label = "##" + id;
  ui::combo_box(label.c_str(), shown.text, kGeneralBoxWidth, [&] {
    // The empty entry is highlighted for any negative slot and sets the slot to -1.
    if (ImGui::Selectable(std::string(slot_text::kEmpty).c_str(), slot < 0)) slot = -1;
    for (std::size_t i = 0; i < generals.size(); ++i) {
      const GeneralChoice& g = generals[i];
      ImGui::PushID(static_cast<int>(i));
      draw_image(make_image_key(g.gioi, g.icon), data);
      const bool selected = g.gi == slot;
      // Clicking the general already chosen leaves the slot as it is, so the caller sees no
      // change.
      if (ImGui::Selectable(g.label.c_str(), selected) && !selected) slot = g.gi;
      ImGui::PopID();
    }
  });
}

void general_slots_ui(const Json& descriptor, const Json& current, Json& working,
                      std::string_view task, std::string_view key, const GeneralChoices& generals,
                      const SettingsData& data) {
  std::vector<std::int64_t> slots = slots_from_value(current, slots_per_entry(descriptor));
  bool changed = false;
  settings_ui::WrapRow row;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // row.next gets the width of one picker, which is the portrait, item spacing and the combo
    // box.
    row.next(kImageSize + ImGui::GetStyle().ItemSpacing.x + kGeneralBoxWidth);
    std::int64_t slot = slots[i];
    id_combo(join_id({"tg", task, key, std::to_string(i)}), generals, slot, data);
    if (slot != slots[i]) {
      slots[i] = slot;
      changed = true;
    }
  }
  // Empty slots are dropped when storing, so later generals move forward on the next read. For
  // example, [4,-1,9] is stored as [4,9] and read back with 5 slots as [4,9,-1,-1,-1].
  if (changed) set_ts_value(working, task, key, stored_slots(slots));
}

}  // namespace omra
