#pragma once
// Tests that need an account to show a player document put it there as a read under the
// account's present session would.

#include <memory>
#include <utility>

#include "data/json.h"
#include "records/account.h"

namespace omra::test {

inline void put_player(Account& account, JsonPtr player) {
  store_player(account, account_session(account).stamp, std::move(player));
}

inline void put_player(Account& account, const Json& player) {
  put_player(account, std::make_shared<const Json>(player));
}

}  // namespace omra::test
