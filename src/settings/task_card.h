#pragma once
// One catalogue task's card: header switches, description, one-line parameter rows, then the
// larger parameter editors. task_card_logic.cpp says where a parameter's value is found, the
// one rule by which every editor stores one, how each row type shows and stores its value, and
// the option lists of the list-choice types; task_card.cpp draws the card.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/json.h"
#include "settings/choices.h"
#include "settings/settings_data.h"

namespace omra {

// "ts"[task][key] := value, making "ts" and "ts"[task] objects first when they are not.
void set_ts_value(Json& working, std::string_view task, std::string_view key, Json value);

// "ts"[task][key] when present (null included), else defaults[key] when present, else null.
Json resolve_param(const Json& working, std::string_view task, std::string_view key,
                   const Json& defaults);

// Header switches: "chon"[task] / "xu"[task] under the flag rule.
bool header_switch_on(const Json& working, std::string_view member, std::string_view task);
// Makes `member` an object when it is not one (dropping what it held) and sets [task].
void set_header_switch(Json& working, std::string_view member, std::string_view task, bool on);

// Types drawn as one-line rows; every other type is drawn below them.
bool is_row_type(std::string_view type);

// "so": the shown number, and the field's range and step from the descriptor.
double so_shown_value(const Json& value);
struct SoRange {
  double min = 0;
  double max = 999999;
  double step = 1;
};
SoRange so_range(const Json& descriptor);
// What a drag stores: a double, or null when it is not finite.
Json so_stored_value(double v);

// "text": the first text of a row's buffer, and what an edited text stores (a whole-text
// signed 64-bit integer as an integer, anything else as text).
std::string text_initial(const Json& value);
Json text_stored_value(std::string_view text);
// Whole-text "+"/"-" then decimal digits within the signed 64-bit range.
std::optional<std::int64_t> parse_strict_i64(std::string_view text);

// Option lists by type ("chon", "phap", "diem", "tuong1"); other types give none.
ChoiceOptions chon_options(const Json& descriptor);
ChoiceOptions phap_options();
ChoiceOptions diem_options(const Json& tien_son);
ChoiceOptions tuong1_options(const GeneralChoices& generals);
ChoiceOptions options_for_type(std::string_view type, const Json& descriptor, const Json& tien_son,
                               const GeneralChoices& generals);

namespace param_text {
inline constexpr std::string_view kStrongest = "Tự chọn mạnh nhất";
inline constexpr std::string_view kUnused = "Không dùng";
inline constexpr std::string_view kDiemLabel = "{} ({},{}) · đã leo {}/{}";
inline constexpr std::string_view kUnknownType = "(tham số loại {} — giữ nguyên giá trị đã lưu)";
inline constexpr std::string_view kBlockHeading = "{}:";
}  // namespace param_text

// Drawing.

struct TaskCardState {
  std::map<std::string, std::string>& edit_texts;
  std::map<std::string, std::int64_t>& building_add_choice;
};

void task_card_ui(Json& working, std::string_view task_key, const Json& task,
                  const GeneralChoices& generals, TaskCardState state, const SettingsData& data);

}  // namespace omra
