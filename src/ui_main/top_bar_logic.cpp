// The top bar's save button.

#include "ui_main/top_bar.h"

#include "app/records/accounts_file.h"

namespace omra {

void save_configuration(AppState& app) {
  save_accounts(app);
}

}  // namespace omra
