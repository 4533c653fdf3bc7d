#include "Features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "CascadedClassifier.h"
#include "TestImages.h"

namespace training {
namespace {

TEST(Features, TrainingMeasuresWhatTheScanVotesOn) {
    const ZR::Size window(36, 35);
    Random random(1);
    const std::vector<Feature> features = makeFeatures(window, 100, 100, random);
    std::vector<Votes> votes(features.size());
    StrongClassifier stage;
    for (size_t i = 0; i < features.size(); ++i) {
        std::generate(votes[i].begin(), votes[i].end(), [&] { return random() % 100; });
        addWeakClassifier(stage, features[i], votes[i]);
    }
    stage.setThreshold(INT_MIN);
    CascadedClassifier cascade;
    cascade.setMonoSize(window);
    cascade.addStrongClassifier(stage);

    ScanImages images(Testing::randomImage({121, 97}, ZR::COLOR_MODE_MONO));
    images.pyramid.compute();
    FeatureReader reader(features, window);
    for (int layer = 0; layer < images.layerCount(); ++layer) {
        std::vector<AdaObject> hits;
        cascade.addMatches(images.pyramid.getRmct(layer), images.pyramid.getMono(layer),
                           images.integral, hits, images.pyramid.zoomAtLayer(layer), 11);
        ASSERT_FALSE(hits.empty());
        reader.setLayer(images, layer);
        for (const AdaObject& hit : hits) {
            std::vector<uint8_t> indices;
            reader.read(ZR::Point(hit.x, hit.y) - cascade.getObjectCenter(), indices);
            int sum = 0;
            for (size_t i = 0; i < features.size(); ++i) {
                sum += votes[i][indices.at(i)];
            }
            ASSERT_EQ(sum, hit.score) << "layer " << layer;
        }
    }
}

}  // namespace
}  // namespace training
