#pragma once
// The Pha 1 collection tasks: each asks the server for its feature's state, then claims what
// is due or writes one "  · " line saying why nothing was claimed. No state between rounds.

namespace omra {

struct AutoCtx;

void online_gifts_task(const AutoCtx& ctx);
void daily_gifts_task(const AutoCtx& ctx);
void welfare_task(const AutoCtx& ctx);
void mail_task(const AutoCtx& ctx);
void checkin_task(const AutoCtx& ctx);

}  // namespace omra
