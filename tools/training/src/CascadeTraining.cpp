#include "CascadeTraining.h"

#include <algorithm>
#include <iomanip>
#include <list>
#include <ostream>
#include <stdexcept>

#include "Boosting.h"
#include "Mining.h"

namespace training {
namespace {

constexpr int STAGE_COUNT = 5;

struct StageShape {
    KindCounts counts;
    int threshold;
};

struct CascadeShape {
    ZR::Size window;
    int angle;
    std::array<StageShape, STAGE_COUNT> stages;
};

// clang-format off
const std::array<CascadeShape, 3> SHAPES = {{
    {{36, 35}, -30, {{{{7, 0, 0}, -2}, {{12, 5, 0}, 17}, {{127, 20, 0}, 82},
                      {{528, 68, 258}, 135}, {{467, 109, 278}, 494}}}},
    {{35, 33},   0, {{{{5, 0, 0}, 48}, {{8, 4, 0}, 6}, {{33, 9, 0}, -5},
                      {{245, 46, 162}, 398}, {{347, 172, 315}, -155}}}},
    {{36, 35},  30, {{{{6, 0, 0}, 10}, {{9, 5, 0}, 1}, {{74, 13, 0}, 67},
                      {{517, 60, 277}, 368}, {{468, 138, 248}, 844}}}},
}};
// clang-format on

/// The early stages decide the scan's speed, so they are cut by the share of palmless windows that
/// they pass; the late ones by the share of unseen palms.
struct StageGoal {
    bool cutsByPalms;
    /// For each cascade. The upright one has the fewest features and meets the most palms.
    std::array<double, 3> passedShare;
};

constexpr std::array<StageGoal, STAGE_COUNT> GOALS = {{
    {false, {0.063, 0.10, 0.063}},
    {false, {0.10, 0.13, 0.11}},
    {false, {0.04, 0.066, 0.046}},
    {true, {0.993, 0.993, 0.993}},
    {true, {0.993, 0.993, 0.993}},
}};

constexpr int HAAR_POOL = 1600;
constexpr int HOG_POOL = 2200;
/// A stage that is cut by the palms is boosted twice: the second time, this share of its other
/// windows are fresh ones that pass the first version.
constexpr double SHARE_MINED_WITHIN_STAGE = 0.5;

/// The sum that `share` of the sums reach.
int cutAt(std::vector<int> sums, double share) {
    const auto cut = sums.begin() + static_cast<ptrdiff_t>((1 - share) * (sums.size() - 1.0));
    std::nth_element(sums.begin(), cut, sums.end());
    return *cut;
}

double percentPassed(const std::vector<Voter>& voters, const Samples& samples, int threshold) {
    const std::vector<int> sums = sumVotes(voters, samples);
    const auto passed =
        std::count_if(sums.begin(), sums.end(), [&](int sum) { return sum >= threshold; });
    return 100.0 * static_cast<double>(passed) / static_cast<double>(sums.size());
}

/// The stage refers to the votes of `voters`.
StrongClassifier makeStage(const std::vector<Feature>& features, std::vector<Voter>& voters,
                           int threshold) {
    StrongClassifier strong;
    for (Voter& voter : voters) {
        addWeakClassifier(strong, features[voter.feature], voter.votes);
    }
    strong.setThreshold(threshold);
    return strong;
}

/// `fresh` first, then as many of `old` as fit.
Samples mix(const Samples& fresh, const Samples& old, size_t featureCount, size_t capacity) {
    Samples mixed(featureCount, capacity);
    mixed.append(fresh.windows(0, fresh.size()));
    mixed.append(old.windows(0, std::min(old.size(), capacity - mixed.size())));
    return mixed;
}

std::vector<Voter> trainStage(const CascadeJob& job, int stage,
                              const std::vector<Feature>& features,
                              const CascadedClassifier& cascade, Random& random,
                              std::ostream& log) {
    const ZR::Size& window = SHAPES[job.index].window;
    Miner miner(cascade, window, features, random(), job.threads);
    const Samples palms = miner.minePalms(job.palms);
    const Samples heldOut = miner.minePalms(job.heldOutPalms);
    Miner::Others others = miner.mineScenes(job.scenes, job.otherCount);
    if (std::min({palms.size(), heldOut.size(), others.calibration.size()}) == 0) {
        throw std::runtime_error("no windows are left to train a stage on: give more pictures");
    }

    const StageShape& shape = SHAPES[job.index].stages[stage];
    const StageGoal& goal = GOALS[stage];
    const auto train = [&] {
        return quantise(boost(features, shape.counts, palms, others.training, random),
                        shape.threshold, [&](const std::vector<Voter>& rounded) {
                            return cutAt(
                                sumVotes(rounded, goal.cutsByPalms ? heldOut : others.calibration),
                                goal.passedShare[job.index]);
                        });
    };
    std::vector<Voter> voters = train();
    if (goal.cutsByPalms) {
        // The windows that the first version lets through are the ones it has to learn.
        std::vector<Voter> first = voters;
        CascadedClassifier trial = cascade;
        trial.addStrongClassifier(makeStage(features, first, shape.threshold));
        Miner hardMiner(trial, window, features, random(), job.threads);
        const auto wanted = static_cast<size_t>(SHARE_MINED_WITHIN_STAGE * job.otherCount);
        const Miner::Others hard = hardMiner.mineScenes(job.scenes, wanted);
        log << 'r' << job.index << " stage " << stage + 1 << " mined " << hard.training.size()
            << " windows that its first version passes; " << std::fixed << std::setprecision(1)
            << hard.hitsPerScene << " a scene" << std::endl;
        others.training = mix(hard.training, others.training, features.size(), job.otherCount);
        voters = train();
    }

    const auto passed = [&](const Samples& samples) {
        return percentPassed(voters, samples, shape.threshold);
    };
    log << std::fixed << std::setprecision(1) << 'r' << job.index << " stage " << stage + 1
        << " of " << voters.size() << " features passes " << passed(palms) << " % of "
        << palms.size() << " palms, " << passed(heldOut) << " % of " << heldOut.size()
        << " set aside, " << passed(others.training) << " % of " << others.training.size()
        << " other windows, " << passed(others.calibration) << " % of fresh ones; "
        << others.hitsPerScene << " windows a scene reach it" << std::endl;
    return voters;
}

}  // namespace

void trainCascade(const CascadeJob& job, std::ostream& output, std::ostream& log) {
    const CascadeShape& shape = SHAPES.at(job.index);
    CascadedClassifier cascade;
    cascade.setMonoSize(shape.window);
    cascade.setBaseSize(shape.window);
    cascade.setAngle(shape.angle);
    cascade.setName("r" + std::to_string(job.index));

    Random random(job.seed);
    std::list<std::vector<Voter>> tables;  // The cascade refers to them.
    for (int stage = 0; stage < STAGE_COUNT; ++stage) {
        const KindCounts& counts = shape.stages[stage].counts;
        const std::vector<Feature> features = makeFeatures(
            shape.window, counts[HAAR] ? HAAR_POOL : 0, counts[HOG] ? HOG_POOL : 0, random);
        tables.push_back(trainStage(job, stage, features, cascade, random, log));
        cascade.addStrongClassifier(
            makeStage(features, tables.back(), shape.stages[stage].threshold));
    }
    cascade.save(output);
}

}  // namespace training
