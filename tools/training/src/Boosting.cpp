/*
 * Trains one stage of a cascade as a sum of table lookups, one table per chosen feature, and turns
 * the tables into small integer votes. `boost` lets a `Booster` add learners one by one, each
 * fitted to what the earlier ones still get wrong, and then rework them. That knowledge lives in
 * the odds that each `Class` keeps per sample, so every change to a table must also be applied
 * there. `quantise` afterwards rounds the finished tables and shifts them until the caller's cut
 * falls on the wanted threshold.
 */
#include "Boosting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace training {
namespace {

/// A stage of a few learners must get the most out of each; one of hundreds must not overfit.
struct Regime {
    // Inclusive number of learners; the first regime that is large enough is taken.
    int greatestSize;
    /// The share of each Newton step that is taken.
    double shrinkage;
    /// Draws a table entry towards its neighbours, in units of the mean entry's weight.
    double smoothing;
    // Features compared for each new learner, picked at random when there are more.
    size_t candidatesPerRound;
    // About how many samples both classes together draw for that comparison; the fit itself uses
    // them all.
    int samplesPerRound;
    /// How often each learner is dropped and chosen anew, and then how often fitted further.
    int replacements;
    int refinements;
};

// Must stay in ascending order of size. A stage of 20 learners takes the first row and one of 21
// the second; the last row fits any size, so the search in `boost` cannot fail.
constexpr Regime REGIMES[] = {
    {20, 1.0, 0.1, 2500, 60000, 2, 3},
    {200, 0.6, 0.5, 1000, 40000, 0, 2},
    {std::numeric_limits<int>::max(), 0.2, 2.0, 350, 24000, 0, 0},
};

/// Haar and HOG indices are ordered: their tables are lines through this many points.
constexpr int KNOT_COUNT = 14;
// Limits a step before shrinkage. Votes are log odds, so a full step changes a sample's odds by at
// most a factor of e^2.5, about 12.
constexpr double GREATEST_STEP = 2.5;

/// For each index, the sums of the loss's negative first and its second derivative.
struct Histogram {
    // Positive where palms are the greater part of the error, which calls for a higher vote.
    Table pull{};
    Table weight{};

    double totalWeight() const { return std::accumulate(weight.begin(), weight.end(), 0.0); }
};

// `index` is the weighted mean of the merged indices, so it can fall between two of them.
struct Knot {
    double index = 0;
    double pull = 0;
    double weight = 0;
};

/// Merges neighbouring indices into groups of about equal weight.
std::vector<Knot> makeKnots(const Histogram& histogram) {
    // Only a target: the number of knots may differ from `KNOT_COUNT`, and a histogram without
    // weight gives none.
    const double share = histogram.totalWeight() / KNOT_COUNT;
    std::vector<Knot> knots;
    for (int index = 0; index < TABLE_SIZE; ++index) {
        const double weight = histogram.weight[index];
        if (weight <= 0) {
            continue;
        }
        // An index joins the group if at least half of its weight still fits. With a share of 10
        // and a group of 7, a weight of 4 joins (7 + 2 = 9), but one of 8 starts a new group (7 +
        // 4 = 11).
        if (knots.empty() || knots.back().weight + weight / 2 > share) {
            knots.emplace_back();
        }
        Knot& knot = knots.back();
        knot.weight += weight;
        knot.pull += histogram.pull[index];
        // Running weighted mean, which needs `knot.weight` to include the new weight already.
        // Index 10 of weight 1 followed by 14 of weight 3 gives 10 + 4 * 3 / 4 = 13.
        knot.index += (index - knot.index) * weight / knot.weight;
    }
    return knots;
}

// Interpolates between the knots on either side of an index and stays flat beyond the outermost
// ones. Without knots the table is all zeros, a step that changes nothing.
Table fitOrdered(const Histogram& histogram, double damping) {
    const std::vector<Knot> knots = makeKnots(histogram);
    const auto value = [&](const Knot& knot) { return knot.pull / (knot.weight + damping); };
    Table table{};
    size_t next = 0;
    for (int index = 0; index < TABLE_SIZE && !knots.empty(); ++index) {
        while (next < knots.size() && knots[next].index <= index) {
            ++next;
        }
        const Knot& low = knots[next == 0 ? 0 : next - 1];
        const Knot& high = knots[std::min(next, knots.size() - 1)];
        // Before the first knot and after the last, both references name the same knot, and the
        // division would be 0 / 0. Between knots of value 1 at 10 and 3 at 20, index 15 has part
        // 0.5 and gets 2.
        const double part = &low == &high ? 0 : (index - low.index) / (high.index - low.index);
        table[index] = value(low) + part * (value(high) - value(low));
    }
    return table;
}

/// A rare RMCT code votes like the codes that differ from it in one bit.
Table fitCodes(const Histogram& histogram, double damping) {
    Table table;
    for (int code = 0; code < TABLE_SIZE; ++code) {
        double pull = histogram.pull[code];
        double weight = histogram.weight[code] + damping;
        // Flipping a bit stays inside the table only because its size is a power of two.
        for (int bit = 1; bit < TABLE_SIZE; bit *= 2) {
            pull += histogram.pull[code ^ bit];
            weight += histogram.weight[code ^ bit];
        }
        // The neighbourhood's mean counts as `damping` worth of extra samples. A code without
        // weight gets just that mean: with damping 2 and neighbours of pull 6 and weight 10, 6 /
        // 12 = 0.5. A code of great weight keeps nearly its own value.
        table[code] =
            (histogram.pull[code] + damping * pull / weight) / (histogram.weight[code] + damping);
    }
    return table;
}

Table fitTable(Kind kind, const Histogram& histogram, double smoothing) {
    // The added 1 keeps the divisors above zero where the histogram is empty, and holds back
    // tables fitted on very little weight.
    const double damping = smoothing * histogram.totalWeight() / TABLE_SIZE + 1;
    return kind == RMCT ? fitCodes(histogram, damping) : fitOrdered(histogram, damping);
}

/// The samples of one class, with what the learners so far make of each.
class Class {
public:
    // Odds of 1 mean an error of one half for each sample, as no learner has voted yet. The
    // samples are held by reference and must outlive this object.
    Class(const Samples& samples, double sign)
        : samples_(samples), sign_(sign), wrongOdds_(samples.size(), 1) {}

    double totalError() const {
        double sum = 0;
        for (const double odds : wrongOdds_) {
            sum += error(odds);
        }
        return sum;
    }

    /// Draws one sample for every `spacing` of error, to compare candidates on.
    void draw(double spacing, Random& random) {
        drawn_.clear();
        // The random start gives every sample a chance in proportion to its error, even one whose
        // error is far below `spacing`.
        double position = std::uniform_real_distribution(0.0, spacing)(random);
        for (uint32_t i = 0; i < wrongOdds_.size(); ++i) {
            // What is left of `position` carries over to the next sample. With a spacing of 0.5, a
            // position of 0.25 and an error of 0.875, the sum 1.125 draws the sample twice and
            // leaves 0.125.
            for (position += error(wrongOdds_[i]); position >= spacing; position -= spacing) {
                drawn_.push_back(i);
            }
        }
    }

    // Uses the latest `draw`. A sample counts as 1 however large its error, because the error
    // already decided how often it was drawn; so the weight here is a plain count, unlike in
    // `addAll`.
    void addDrawn(size_t feature, Histogram& histogram) const {
        const uint8_t* indices = samples_.indicesOf(feature);
        std::array<int, TABLE_SIZE> counts{};
        for (const uint32_t i : drawn_) {
            ++counts[indices[i]];
        }
        for (int index = 0; index < TABLE_SIZE; ++index) {
            histogram.pull[index] += sign_ * counts[index];
            histogram.weight[index] += counts[index];
        }
    }

    void addAll(size_t feature, Histogram& histogram) const {
        const uint8_t* indices = samples_.indicesOf(feature);
        for (size_t i = 0; i < wrongOdds_.size(); ++i) {
            const double wrong = error(wrongOdds_[i]);
            histogram.pull[indices[i]] += sign_ * wrong;
            histogram.weight[indices[i]] += wrong * (1 - wrong);
        }
    }

    // Votes add up as log odds, so a new vote multiplies the odds. A vote of 1 scales a palm's
    // odds of being wrong by about 0.37 and those of another sample by about 2.7. The exponentials
    // are taken once per table entry, not per sample.
    void apply(size_t feature, const Table& table) {
        Table factors;
        std::transform(table.begin(), table.end(), factors.begin(),
                       [&](double vote) { return std::exp(-sign_ * vote); });
        const uint8_t* indices = samples_.indicesOf(feature);
        for (size_t i = 0; i < wrongOdds_.size(); ++i) {
            wrongOdds_[i] *= factors[indices[i]];
        }
    }

private:
    static double error(double wrongOdds) { return wrongOdds / (1 + wrongOdds); }

    const Samples& samples_;
    double sign_;
    std::vector<double> wrongOdds_;
    std::vector<uint32_t> drawn_;
};

// Keeps references to the features, samples, regime and generator, which must outlive it. Each
// choice advances the shared generator, so the order of calls affects the result.
class Booster {
public:
    Booster(const std::vector<Feature>& features, const Samples& palms, const Samples& others,
            const Regime& regime, Random& random)
        : features_(features),
          classes_{Class(palms, 1), Class(others, -1)},
          regime_(regime),
          random_(random) {
        // Sorted by kind, since each round picks within one. A kind that is asked for needs at
        // least one feature.
        for (size_t i = 0; i < features.size(); ++i) {
            candidates_[features[i].kind].push_back(i);
        }
    }

    // The drawn samples only choose the feature. The tables made for the comparison are dropped,
    // and `refine` fits a new one on all samples.
    Learner add(Kind kind) {
        Learner learner{chooseFeature(kind)};
        refine(learner);
        return learner;
    }

    /// Takes one Newton step on the learner's table.
    void refine(Learner& learner) {
        Histogram histogram;
        for (const Class& samples : classes_) {
            samples.addAll(learner.feature, histogram);
        }
        Table step = fitTable(features_[learner.feature].kind, histogram, regime_.smoothing);
        for (int index = 0; index < TABLE_SIZE; ++index) {
            // The clamp comes before the shrinkage, so at a shrinkage of 0.2 no entry moves by
            // more than 0.5.
            step[index] =
                regime_.shrinkage * std::clamp(step[index], -GREATEST_STEP, GREATEST_STEP);
            learner.table[index] += step[index];
        }
        // Only the step is applied, as the odds already contain the rest of the table.
        apply(learner.feature, step);
    }

    void replace(Learner& learner) {
        // Applying the negated table cancels the learner's votes in the odds. This has to precede
        // `add`, or the new choice would be made as if the old learner were still there. The new
        // one is of the same kind, which keeps the counts as requested, and may even use the same
        // feature.
        std::transform(learner.table.begin(), learner.table.end(), learner.table.begin(),
                       std::negate());
        apply(learner.feature, learner.table);
        learner = add(features_[learner.feature].kind);
        refine(learner);
    }

private:
    void apply(size_t feature, const Table& table) {
        for (Class& samples : classes_) {
            samples.apply(feature, table);
        }
    }

    size_t chooseFeature(Kind kind) {
        // Both classes share one spacing, so each is drawn in proportion to its part of the error.
        const double totalError = classes_[0].totalError() + classes_[1].totalError();
        for (Class& samples : classes_) {
            samples.draw(totalError / regime_.samplesPerRound, random_);
        }
        std::vector<size_t>& candidates = candidates_[kind];
        // Makes the first `candidatesPerRound` entries a fresh random selection.
        std::shuffle(candidates.begin(), candidates.end(), random_);
        std::vector<double> gains(std::min(candidates.size(), regime_.candidatesPerRound));
        for (size_t i = 0; i < gains.size(); ++i) {
            gains[i] = gain(candidates[i]);
        }
        return candidates[std::max_element(gains.begin(), gains.end()) - gains.begin()];
    }

    /// How much a table for this feature would lower the loss of the drawn samples.
    double gain(size_t feature) const {
        Histogram histogram;
        for (const Class& samples : classes_) {
            samples.addDrawn(feature, histogram);
        }
        const Table table = fitTable(features_[feature].kind, histogram, regime_.smoothing);
        // Vote times pull, summed over the table, is the fall in loss to first order; it serves
        // only to rank the candidates.
        return std::inner_product(table.begin(), table.end(), histogram.pull.begin(), 0.0);
    }

    const std::vector<Feature>& features_;
    std::array<Class, 2> classes_;
    const Regime& regime_;
    Random& random_;
    std::array<std::vector<size_t>, KIND_COUNT> candidates_;
};

/// The kinds in the order of training: each spread evenly over the rounds.
std::vector<Kind> interleave(const KindCounts& counts) {
    // Each kind's rounds sit at the middles of equal parts of the range 0 to 1. One RMCT and two
    // HAAR learners get 0.5 and 0.25, 0.75, so the order is HAAR, RMCT, HAAR. Equal positions go
    // by the value of the kind.
    std::vector<std::pair<double, Kind>> rounds;
    for (const Kind kind : {RMCT, HAAR, HOG}) {
        for (int i = 0; i < counts[kind]; ++i) {
            rounds.emplace_back((i + 0.5) / counts[kind], kind);
        }
    }
    std::sort(rounds.begin(), rounds.end());
    std::vector<Kind> kinds;
    for (const auto& round : rounds) {
        kinds.push_back(round.second);
    }
    return kinds;
}

constexpr int GREATEST_VOTE = std::numeric_limits<signed char>::max();

/// Centres each table on 0, and scales all alike so that the greatest vote is `greatest`.
std::vector<Voter> roundTables(const std::vector<Learner>& learners, int greatest) {
    std::vector<double> middles;
    // Starts just above zero so that tables that are all constant do not cause a division by zero.
    double reach = std::numeric_limits<double>::min();
    for (const Learner& learner : learners) {
        const auto [low, high] = std::minmax_element(learner.table.begin(), learner.table.end());
        // Taking the middle away moves every sample's sum by the same amount, which the later
        // choice of the cut absorbs.
        middles.push_back((*low + *high) / 2);
        reach = std::max(reach, (*high - *low) / 2);
    }
    std::vector<Voter> voters(learners.size());
    for (size_t i = 0; i < learners.size(); ++i) {
        voters[i].feature = learners[i].feature;
        for (int index = 0; index < TABLE_SIZE; ++index) {
            // One `reach` for all tables keeps the learners' relative strength. A table from -1 to
            // 3 has middle 1; with a reach of 4 and `greatest` 127, its entry 3 becomes 2 / 4 *
            // 127 = 63.5, rounded to 64.
            const double vote = (learners[i].table[index] - middles[i]) / reach * greatest;
            voters[i].votes[index] = static_cast<signed char>(std::lround(vote));
        }
    }
    return voters;
}

/// Raises every sum of votes by `amount`.
void spread(int amount, std::vector<Voter>& voters) {
    int remaining = static_cast<int>(voters.size());
    for (Voter& voter : voters) {
        // Dividing what is left by the voters left makes the shares add up exactly: 7 over three
        // voters gives 2, 2 and 3. Every sample takes one entry from each table, so its sum rises
        // by the full amount.
        const int share = amount / remaining--;
        amount -= share;
        for (signed char& vote : voter.votes) {
            // Fits a signed char only because `quantise` has checked that the shares stay within
            // the room above `greatest`.
            vote = static_cast<signed char>(vote + share);
        }
    }
}

}  // namespace

std::vector<Learner> boost(const std::vector<Feature>& features, const KindCounts& counts,
                           const Samples& palms, const Samples& others, Random& random) {
    const std::vector<Kind> kinds = interleave(counts);
    const Regime& regime = *std::find_if(std::begin(REGIMES), std::end(REGIMES), [&](auto& r) {
        return static_cast<int>(kinds.size()) <= r.greatestSize;
    });
    Booster booster(features, palms, others, regime, random);

    std::vector<Learner> learners;
    for (const Kind kind : kinds) {
        learners.push_back(booster.add(kind));
    }
    // All replacements come before the refinements, which then polish a fixed choice of features.
    // A stage of up to 20 learners gets two passes of the first and three of the second; one of
    // more than 200 gets neither.
    for (int pass = 0; pass < regime.replacements + regime.refinements; ++pass) {
        for (Learner& learner : learners) {
            pass < regime.replacements ? booster.replace(learner) : booster.refine(learner);
        }
    }
    return learners;
}

// One sum per sample, in the order of the samples.
std::vector<int> sumVotes(const std::vector<Voter>& voters, const Samples& samples) {
    std::vector<int> sums(samples.size());
    for (const Voter& voter : voters) {
        const uint8_t* indices = samples.indicesOf(voter.feature);
        for (size_t i = 0; i < sums.size(); ++i) {
            sums[i] += voter.votes[indices[i]];
        }
    }
    return sums;
}

std::vector<Voter> quantise(const std::vector<Learner>& learners, int threshold,
                            const std::function<int(const std::vector<Voter>&)>& chooseCut) {
    // The finest scale that leaves each vote room for its share of the shift.
    for (int greatest = GREATEST_VOTE; greatest > 0; greatest = greatest * 9 / 10) {
        // Rounded anew from the exact tables, so errors do not build up over the attempts.
        // Rounding changes the sums, so the cut must be chosen again each time.
        std::vector<Voter> voters = roundTables(learners, greatest);
        const int shift = threshold - chooseCut(voters);
        // At 127 there is no room and only a shift of 0 passes. The next scale, 127 * 9 / 10 =
        // 114, leaves 13 per voter, so ten voters can take a shift of up to 130 either way.
        if (std::abs(shift) <= (GREATEST_VOTE - greatest) * static_cast<int>(voters.size())) {
            spread(shift, voters);
            return voters;
        }
    }
    throw std::runtime_error("the votes cannot reach the stage's threshold");
}

}  // namespace training
