#pragma once
// Keeps the current city's troops up to the training targets: at most one batch of one troop
// type per call, priced by the server first.

#include <cstdint>
#include <utility>
#include <vector>

namespace omra {

struct AutoCtx;

inline constexpr std::int64_t kTrainingBatchLimit = 20;

// (troop id, wanted count), in the order they are tried.
using TrainingTargets = std::vector<std::pair<std::int64_t, std::int64_t>>;

void training_task(const AutoCtx& ctx, const TrainingTargets& targets);

}  // namespace omra
