#pragma once
// The two short jobs that bring an account online at the user's request: the login job, and
// the registration job that first creates the game account. Each stores the new session only
// while no logout came in between, creates the lord when it is missing, stores the player and
// refreshes the account's generals and buildings.

#include <memory>
#include <string>

#include "client/client.h"

namespace omra {

struct Account;
struct LogSink;

// Thread bodies; `client` configures the new clients (tests point them at a loopback server).
void login_job(const std::shared_ptr<LogSink>& log, const std::shared_ptr<Account>& account,
               const ClientOptions& client = {});
void register_job(const std::shared_ptr<LogSink>& log, const std::shared_ptr<Account>& account,
                  const ClientOptions& client = {});

// Start the jobs on new detached threads with their own references.
void spawn_login(const std::shared_ptr<LogSink>& log, const std::shared_ptr<Account>& account,
                 ClientOptions client = {});
void spawn_register(const std::shared_ptr<LogSink>& log, const std::shared_ptr<Account>& account,
                    ClientOptions client = {});

}  // namespace omra
