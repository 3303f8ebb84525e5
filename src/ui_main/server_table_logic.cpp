/*
 * Maps a server code to its table label, else the code upper-cased.
 */
#include "ui_main/server_table.h"

#include "toolkit/format.h"

namespace omra {

std::string server_label(std::string_view code) {
  for (const ServerOption& s : kServerTable) {
    if (s.code == code) return std::string(s.label);
  }
  return upper_text(code);
}

}  // namespace omra
