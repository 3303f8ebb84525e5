#pragma once
// What the settings editors read besides the working copy: the game data's task groups, task
// catalogue, map targets and default parameters, and how a portrait is drawn.

#include <functional>
#include <string>

#include "data/json.h"
#include "images/image_key.h"

namespace omra {

struct SettingsData {
  Json::array_t groups;   // "nhom"
  Json::array_t tasks;    // "viec"
  Json tien_son;          // "tienSon"
  Json builtin_generals;  // "tuong"
  // The task's default parameter object.
  std::function<Json(const std::string&)> defaults;
  // Draws one 20 x 20 portrait into the current row.
  std::function<void(const ImageKey&)> image;
};

// The built-in game data, and portraits through the process-wide image cache. Built once.
const SettingsData& game_settings_data();

}  // namespace omra
