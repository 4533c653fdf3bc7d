#pragma once

#include <cstdint>

#include "StrongClassifier.h"

// The product's hottest loops. Windows fail a stage at random, so a branch for each would often be
// mispredicted: a sieve runs one stage on many windows and keeps those that pass, in order, without
// branching on any of them.

/// Windows of one row, `step` pixels apart, with the rows of the images that they start in.
struct Run {
    const ZR::uchar* rmctRow;
    const uint32_t* integralRow;
    int firstX;
    int count;
    int step;
};

/// A window of a run that has passed the first stage, and the score it brings along.
struct Survivor {
    int x;
    int score;
};

/// A window of any row, with its top-left corner in the layer's codes and in the frame's integral,
/// and, once it has reached the HOG stages, the first cell of its own HOG integral image.
struct Window {
    const ZR::uchar* rmct;
    const uint32_t* integral;
    int x;
    int y;
    int score;
    const uint32_t* hog = nullptr;
};

// Each returns the end of what it has kept. `survivors` needs room for the whole run.

/// Keeps the windows for which `passes(x)` holds, with a score of 0.
template <typename Test>
Survivor* siftEach(const Run& run, Survivor* survivors, Test passes) {
    for (int i = 0; i < run.count; ++i) {
        const int x = run.firstX + i * run.step;
        *survivors = {x, 0};
        survivors += passes(x);
    }
    return survivors;
}

/// For a stage of RMCT features only.
Survivor* siftByRmct(const StrongClassifier& stage, const Run& run, Survivor* survivors);

/// For a stage of RMCT and Haar features; works in place.
Window* siftByRmctAndHaar(const StrongClassifier& stage, Window* begin, Window* end);

/// For a stage of all three kinds; works in place.
Window* siftByAllKinds(const StrongClassifier& stage, Window* begin, Window* end);
