/*
 * Collects training windows by running a cascade's stages over pictures and measuring features on
 * the windows that pass. Miner hands the pictures of a batch to its workers; each worker scans
 * layers of a picture into hits, picks some of them at random and reads their feature indices into
 * a Catch. mineBatch joins the catches in picture order, and minePalms and mineScenes append them
 * to samples.
 */
#include "Mining.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <future>
#include <stdexcept>

#include "PalmScan.h"
#include "ZR_RotateAndZoom.h"

namespace training {
namespace {

constexpr int BATCH_SIZE = 200;
constexpr int MAX_PASSES = 6;
/// Keeps a few textured scenes from supplying all the windows.
constexpr double MEAN_WINDOWS_PER_SCENE = 20;
constexpr size_t MAX_WINDOWS_PER_SCENE = 120;
/// One batch in this many serves to set the threshold, not to train.
constexpr int CALIBRATION_PERIOD = 8;

struct Hit {
    int layer;
    ZR::Point corner;
};

std::ifstream openPictures(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (file.peek() == EOF) {
        throw std::runtime_error("no pictures in " + path);
    }
    return file;
}

// Reads the whole file, since a picture's size is only known from its own header. When the
// pictures fill the last batch exactly, one more, empty batch ends the loop.
size_t countPictures(const std::string& path) {
    std::ifstream file = openPictures(path);
    size_t count = 0;
    while (file) {
        count += readPictures(file, BATCH_SIZE).size();
    }
    return count;
}

ZR::Image turnAndZoom(const ZR::Image& scene, Random& random) {
    const float angle = std::uniform_real_distribution(-0.35f, 0.35f)(random);
    const float zoom = std::uniform_real_distribution(0.75f, 1.15f)(random);
    ZR::Image changed(scene.size(), scene.colorMode());
    ZR::rotateAndZoomImage(scene, changed, angle, zoom, ZR::centerOf(scene.size()));
    return changed;
}

}  // namespace

// The windows are rows of feature indices, one after another; the hit count also includes hits
// that were not measured.
struct Miner::Catch {
    std::vector<uint8_t> windows;
    size_t hitCount = 0;
};

/// Scanning writes to a cascade, so each thread has its own.
struct Miner::Worker {
    CascadedClassifier cascade;
    ZR::Size window;
    FeatureReader reader;

    /// Appends the passing windows that lie inside `rect` of a layer.
    void scan(ScanImages& images, int layer, ZR::Rect rect, int step, std::vector<Hit>& hits) {
        images.pyramid.computeLayer(layer);
        const ZR::Image& mono = images.pyramid.getMono(layer);
        // The rectangle may stick out: minePalm's can cross the edge, and mineScene gives the full
        // scene's for every layer.
        rect.intersect(mono.rect());
        if (cascade.stages().empty()) {
            for (int y = rect.top; y + window.height <= rect.bottom; y += step) {
                for (int x = rect.left; x + window.width <= rect.right; x += step) {
                    hits.push_back({layer, {x, y}});
                }
            }
            return;
        }
        std::vector<AdaObject> objects;
        cascade.addMatches(images.pyramid.getRmct(layer), mono, images.integral, objects, rect,
                           images.pyramid.zoomAtLayer(layer), step);
        for (const AdaObject& object : objects) {
            // A match gives the window's centre: for a window of 35 by 33, the corner lies 17 to
            // the left and 16 up.
            hits.push_back({layer, {object.x - window.width / 2, object.y - window.height / 2}});
        }
    }

    /// Measures those of the hits, which are in the order of their layers, that `keep` asks for.
    Catch measure(const ScanImages& images, const std::vector<Hit>& hits, size_t keep,
                  Random& random) {
        std::vector<Hit> chosen;
        // With forward iterators std::sample keeps the order, so the hits stay grouped by layer
        // and the reader turns to each layer once.
        std::sample(hits.begin(), hits.end(), std::back_inserter(chosen), keep, random);
        Catch result{{}, hits.size()};
        for (size_t i = 0; i < chosen.size(); ++i) {
            // The first hit must set the layer even if its number is unchanged, as the reader may
            // still point to the images of an earlier picture, which are gone.
            if (i == 0 || chosen[i].layer != chosen[i - 1].layer) {
                reader.setLayer(images, chosen[i].layer);
            }
            reader.read(chosen[i].corner, result.windows);
        }
        return result;
    }

    /// The scan's grid always has a window within one pixel of the palm: these are the four.
    Catch minePalm(const Picture& picture, Random& random) {
        ScanImages images(picture.mono);
        const float wantedZoom = picture.hand.size.width / static_cast<float>(window.width);
        const auto misfit = [&](int layer) {
            // Logarithms compare ratios: half the wanted zoom is as bad as twice.
            return std::abs(std::log(images.pyramid.zoomAtLayer(layer) / wantedZoom));
        };
        int layer = 0;
        while (layer + 1 < images.layerCount() && misfit(layer + 1) < misfit(layer)) {
            ++layer;
        }
        const float zoom = images.pyramid.zoomAtLayer(layer);
        // The cast cuts the fraction off, and the rectangle, one pixel larger than the window each
        // way, lets the scan try the next corner too. A centre at 101 with a zoom of 2 and a width
        // of 35 gives 50 - 17 = 33, so the corners 33 and 34 are tried.
        const int left = static_cast<int>(picture.hand.center.x / zoom) - window.width / 2;
        const int top = static_cast<int>(picture.hand.center.y / zoom) - window.height / 2;
        std::vector<Hit> hits;
        scan(images, layer, {left, top, left + window.width + 1, top + window.height + 1}, 1, hits);
        return measure(images, hits, 1, random);
    }

    Catch mineScene(const ZR::Image& scene, double keptShare, Random& random) {
        ScanImages images(scene);
        std::vector<Hit> hits;
        for (int layer = 0; layer < images.layerCount(); ++layer) {
            scan(images, layer, scene.rect(), palmScanParameters().step, hits);
        }
        // Has the same effect as keeping each hit with a chance of keptShare, until the limit for
        // one scene cuts in.
        const size_t keep = std::binomial_distribution(hits.size(), keptShare)(random);
        return measure(images, hits, std::min(keep, MAX_WINDOWS_PER_SCENE), random);
    }
};

Miner::Miner(const CascadedClassifier& cascade, const ZR::Size& window,
             const std::vector<Feature>& features, unsigned int seed, int threads)
    : featureCount_(features.size()), seeds_(seed) {
    workers_.reserve(threads);
    for (int i = 0; i < threads; ++i) {
        workers_.push_back({cascade, window, FeatureReader(features, window)});
    }
}

// Worker is incomplete in the header, so the vector has to be destroyed here.
Miner::~Miner() = default;

template <typename Mine>
Miner::Catch Miner::mineBatch(const std::vector<Picture>& pictures, Mine mine) {
    const auto firstSeed = seeds_();
    std::vector<Catch> catches(pictures.size());
    std::atomic<size_t> next = 0;
    // Declared after what the threads use: if get throws, the futures are destroyed first and wait
    // for their threads while the results still exist.
    std::vector<std::future<void>> threads;
    for (Worker& worker : workers_) {
        threads.push_back(std::async(std::launch::async, [&] {
            for (size_t i = next++; i < pictures.size(); i = next++) {
                // The seed depends on the picture's place in the batch, not on the thread that
                // takes it.
                Random random(firstSeed + i);
                catches[i] = mine(worker, pictures[i], random);
            }
        }));
    }
    for (std::future<void>& thread : threads) {
        thread.get();
    }

    Catch all;
    for (const Catch& one : catches) {
        all.windows.insert(all.windows.end(), one.windows.begin(), one.windows.end());
        all.hitCount += one.hitCount;
    }
    return all;
}

Samples Miner::minePalms(const std::string& path) {
    const auto mine = [](Worker& worker, const Picture& picture, Random& random) {
        return worker.minePalm(picture, random);
    };
    Samples samples(featureCount_, countPictures(path));
    for (std::ifstream file = openPictures(path); file;) {
        samples.append(mineBatch(readPictures(file, BATCH_SIZE), mine).windows);
    }
    return samples;
}

Miner::Others Miner::mineScenes(const std::string& path, size_t count) {
    Others others{Samples(featureCount_, count), Samples(featureCount_, count / 4)};
    double sceneCount = 0;
    double hitCount = 0;
    int batch = 0;
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        const auto mine = [&](Worker& worker, const Picture& picture, Random& random) {
            // Aims at the mean number of windows: at 399 hits a scene the share is 20 / 400 =
            // 0.05. The first batch has no mean yet, so its share is cut to 1 and
            // MAX_WINDOWS_PER_SCENE alone limits it. The mean changes only between batches, when
            // no worker runs.
            const double keptShare = MEAN_WINDOWS_PER_SCENE / (others.hitsPerScene + 1);
            return worker.mineScene(pass == 0 ? picture.mono : turnAndZoom(picture.mono, random),
                                    std::min(keptShare, 1.0), random);
        };
        for (std::ifstream file = openPictures(path); file && !others.isFull(); ++batch) {
            const std::vector<Picture> scenes = readPictures(file, BATCH_SIZE);
            const Catch found = mineBatch(scenes, mine);
            // A small run fills its training windows from the first batch: the rest calibrate.
            const bool calibrates = others.training.isFull() || (batch % CALIBRATION_PERIOD == 1 &&
                                                                 !others.calibration.isFull());
            (calibrates ? others.calibration : others.training).append(found.windows);
            sceneCount += static_cast<double>(scenes.size());
            hitCount += static_cast<double>(found.hitCount);
            others.hitsPerScene = hitCount / sceneCount;
        }
    }
    return others;
}

}  // namespace training
