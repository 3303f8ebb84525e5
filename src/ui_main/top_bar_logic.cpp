// The top bar's save button.

#include "ui_main/top_bar.h"

#include "app/save_accounts.h"

namespace omra {

void save_configuration(AppState& app) {
  save_accounts(app);
}

}  // namespace omra
