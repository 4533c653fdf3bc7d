#pragma once

#include <array>
#include <functional>
#include <vector>

#include "Features.h"
#include "Samples.h"

namespace training {

using Table = std::array<double, TABLE_SIZE>;

/// A weak classifier in training. Its table adds to the log odds of a palm.
struct Learner {
    size_t feature = 0;
    Table table{};
};

/// Boosts exactly `counts` learners of each kind under the logistic loss, which a wrong label
/// cannot dominate.
std::vector<Learner> boost(const std::vector<Feature>& features, const KindCounts& counts,
                           const Samples& palms, const Samples& others, Random& random);

struct Voter {
    size_t feature = 0;
    Votes votes{};
};

/// Each sample's sum of votes.
std::vector<int> sumVotes(const std::vector<Voter>& voters, const Samples& samples);

/// Rounds the tables to bytes such that the sum that `chooseCut` picks becomes `threshold`.
std::vector<Voter> quantise(const std::vector<Learner>& learners, int threshold,
                            const std::function<int(const std::vector<Voter>&)>& chooseCut);

}  // namespace training
