#pragma once
// What the parameter pickers offer: the account's generals and the entries of a list choice.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/json.h"
#include "images/image_key.h"

namespace omra {

// One general the account may pick, rebuilt every frame.
struct GeneralChoice {
  std::string label;  // "{name} · cấp {level}"
  std::int64_t gi = 0;
  std::int64_t icon = 0;
  std::int64_t gioi = 1;
};

// One entry of a list-choice parameter.
struct ChoiceOption {
  std::string label;
  Json value;
  std::optional<ImageKey> image;
};

using GeneralChoices = std::vector<GeneralChoice>;
using ChoiceOptions = std::vector<ChoiceOption>;

}  // namespace omra
