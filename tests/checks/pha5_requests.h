#pragma once
// The requests of Pha 5 with every switch that only reads on, in the order the driver sends
// them: its own tests and the phase table's expect the same sequence.

#include <string>
#include <vector>

#include "client/endpoints.h"

namespace omra::test {

inline std::vector<std::string> pha5_read_requests(const Endpoints& endpoints) {
  return {
      endpoints.command("tower") + " {\"type\":1}",
      endpoints.command("dungeon") + " {}",
      endpoints.command("tournament") + " {}",
      endpoints.command("event_state") + " {\"action\":\"state\",\"lite\":1}",
      endpoints.command("stronghold") + " {}",
      endpoints.command("national_war") + " {\"action\":\"state\"}",
      "GET " + endpoints.path("cross_server_state"),
  };
}

}  // namespace omra::test
