#pragma once
// The Pha 3 to Pha 6 drivers. Each has the shape of a PhaseDriver (engine/phase_table.h): the
// round calls it with the account's context and the phase variables object when one of the
// members with its prefix is on. Every outcome is a log line through the context.

#include "data/json.h"

namespace omra {

struct AutoCtx;

// "p3_": machinery, quick equipment, upgrade report, sale of whitelisted goods, forge, divine
// generals. Only quick equipment and the sales change the game.
void pha3_driver(const AutoCtx& ctx, const Json& vars);

// "p4_": beacon-tower alerts, map NPC tiles (with a free refresh), garrison, sub-cities, marches.
// Only the free refresh changes the game.
void pha4_driver(const AutoCtx& ctx, const Json& vars);

// "p5_": tower, dungeon, tournament, events, guild strongholds, national and cross-server war.
// Reads only.
void pha5_driver(const AutoCtx& ctx, const Json& vars);

// "p6_": market, merchant contracts, guild, event panel. Reads only.
void pha6_driver(const AutoCtx& ctx, const Json& vars);

}  // namespace omra
