/*
 * Builds, on the first call, the one SettingsData the program shares, from the built-in game data.
 */
#include "settings/settings_data.h"

#include "data/game_data.h"
#include "images/image_texture.h"

namespace omra {

const SettingsData& game_settings_data() {
  // A function-local static is initialised once. The heap object is never deleted, so the returned
  // reference stays valid to program end.
  static const SettingsData* const data = [] {
    auto* d = new SettingsData;
    d->groups = NHOM_LIST();
    d->tasks = VIEC_LIST();
    d->tien_son = json_member(GAME_DATA(), "tienSon");
    d->builtin_generals = json_member(GAME_DATA(), "tuong");
    d->defaults = [](const std::string& code) { return default_params(code); };
    d->image = [](const ImageKey& key) { image_texture(key.gioi, key.icon); };
    return d;
  }();
  return *data;
}

}  // namespace omra
