/*
 * Sums the votes of one stage for many windows, then packs those that reach the threshold to the
 * front of a buffer. Runs of evenly spaced windows go through siftByRmct, which finds all codes
 * from one row pointer. Scattered windows carry their own pointers: their scores are first set
 * from the RMCT votes, then raised by the Haar and, for siftByAllKinds, the HOG votes, and only
 * then compared by keepFrom.
 */
#include "Sieves.h"

#include <type_traits>

namespace {

using RmctProbes = StrongClassifier::Range<WeakClassifierRmct>;

/// Windows that are scored together, so that a probe is loaded once for all of them: about as
/// many as ARM has registers for. Neighbours need one pointer between them, others one each.
constexpr int NEIGHBOURS = 8;
constexpr int SCATTERED = 4;

/// The palm detector's step. As a constant it becomes part of the load instructions.
using CommonStep = std::integral_constant<int, 2>;

template <int COUNT, typename Step>
Survivor* siftNeighbours(const RmctProbes& probes, int threshold, const ZR::uchar* row, int x,
                         Step step, Survivor* survivors) {
    // Starts from 0, so the score holds this stage's votes only.
    int scores[COUNT] = {};
    for (const auto& probe : probes) {
        const ZR::uchar* const codes = row + x + probe.reader.offset;
        for (int i = 0; i < COUNT; ++i) {
            scores[i] += probe.votes[codes[i * step]];
        }
    }
    for (int i = 0; i < COUNT; ++i) {
        *survivors = {x + i * step, scores[i]};
        // Adds 0 or 1 to the pointer, so the next window overwrites one that failed. With
        // threshold 10, scores of 12, 7 and 15 leave the first and third window. Failing windows
        // are written too, hence the room for the whole run.
        survivors += scores[i] >= threshold;
    }
    return survivors;
}

template <typename Step>
Survivor* siftRun(const StrongClassifier& stage, Run run, Step step, Survivor* survivors) {
    const RmctProbes& probes = stage.rmctProbes();
    const int threshold = stage.getThreshold();
    int i = 0;
    // A run of 19 windows takes two blocks of 8 here and three single windows below, so nothing
    // beyond the run is read.
    for (; i + NEIGHBOURS <= run.count; i += NEIGHBOURS) {
        survivors = siftNeighbours<NEIGHBOURS>(probes, threshold, run.rmctRow,
                                               run.firstX + i * step, step, survivors);
    }
    for (; i < run.count; ++i) {
        survivors = siftNeighbours<1>(probes, threshold, run.rmctRow, run.firstX + i * step, step,
                                      survivors);
    }
    return survivors;
}

template <int COUNT>
void setRmctScores(const RmctProbes& probes, Window* windows) {
    int scores[COUNT] = {};
    for (const auto& probe : probes) {
        for (int i = 0; i < COUNT; ++i) {
            scores[i] += probe.votes[probe.reader.index(windows[i].rmct)];
        }
    }
    // Assigns rather than adds, which discards the score from an earlier stage.
    for (int i = 0; i < COUNT; ++i) {
        windows[i].score = scores[i];
    }
}

/// The probe is a copy, which the stores cannot alias.
void addHaarVotes(const Probe<WeakClassifierHaar::Reader> probe, Window* begin, Window* end) {
    for (Window* window = begin; window != end; ++window) {
        window->score += probe.votes[probe.reader.index(window->integral)];
    }
}

void addHogVotes(const Probe<WeakClassifierHog::Reader> probe, Window* begin, Window* end) {
    // Each window's hog pointer, null by default, has to be set before this.
    for (Window* window = begin; window != end; ++window) {
        window->score += probe.votes[probe.reader.index(window->hog)];
    }
}

void setRmctAndHaarScores(const StrongClassifier& stage, Window* begin, Window* end) {
    const RmctProbes& probes = stage.rmctProbes();
    Window* window = begin;
    // Must come before the Haar votes, since it overwrites the scores. Without RMCT probes it
    // still sets them to 0.
    for (; end - window >= SCATTERED; window += SCATTERED) {
        setRmctScores<SCATTERED>(probes, window);
    }
    for (; window != end; ++window) {
        setRmctScores<1>(probes, window);
    }
    for (const auto& probe : stage.haarProbes()) {
        addHaarVotes(probe, begin, end);
    }
}

Window* keepFrom(int threshold, Window* begin, Window* end) {
    // Never gets ahead of `window`, so copying in place cannot overwrite a window that is still to
    // be tested.
    Window* kept = begin;
    for (Window* window = begin; window != end; ++window) {
        const bool passes = window->score >= threshold;
        *kept = *window;
        kept += passes;
    }
    return kept;
}

}  // namespace

Survivor* siftByRmct(const StrongClassifier& stage, const Run& run, Survivor* survivors) {
    // Both branches keep the same windows; the first merely fixes the step at compile time.
    return run.step == CommonStep() ? siftRun(stage, run, CommonStep(), survivors)
                                    : siftRun(stage, run, run.step, survivors);
}

Window* siftByRmctAndHaar(const StrongClassifier& stage, Window* begin, Window* end) {
    setRmctAndHaarScores(stage, begin, end);
    return keepFrom(stage.getThreshold(), begin, end);
}

Window* siftByAllKinds(const StrongClassifier& stage, Window* begin, Window* end) {
    setRmctAndHaarScores(stage, begin, end);
    for (const auto& probe : stage.hogProbes()) {
        addHogVotes(probe, begin, end);
    }
    return keepFrom(stage.getThreshold(), begin, end);
}
