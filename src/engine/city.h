#pragma once
// The player's current city, as every task that works "in the current city" finds it.

#include "data/json.h"

namespace omra {

// The city whose "cityId" equals the player's "currentCityId"; only when none does, the first
// city whose "isMain" is on (flag rule); then the first city. Null when the player has no
// cities. A main city listed first never stands in for the current one, or a task would judge
// one city and act on another. Points into `player`, which must outlive the use.
const Json* find_current_city(const Json& player);

// The same city, or an empty object when there is none.
const Json& current_city(const Json& player);

}  // namespace omra
