#pragma once
// Account settings for rounds that send as little as possible (the program must link
// omra_engine for the switch tables).

#include <string>

#include "data/json.h"
#include "engine/pha1_block.h"
#include "engine/switches.h"

namespace omra::test {

// Every switch off, no technology list.
inline Json quiet_cfg() {
  Json vars = Json::object();
  for (const SwitchRow& row : kPha1Rows) vars[std::string(row.key)] = false;
  for (const SwitchSection& section : kPhaSections)
    for (const SwitchRow& row : section.rows) vars[std::string(row.key)] = false;
  return Json{{"chon", Json::object()}, {"vars", vars}, {"p2_tech", Json::array()}};
}

}  // namespace omra::test
