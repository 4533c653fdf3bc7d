#include "Layers.h"

namespace {

template <typename Kind>
BaseLayer* makeDefault(const std::string& name) {
    return new Kind(name);
}

struct LayerKind {
    const char* type;
    BaseLayer* (*make)(const std::string& name);
};

constexpr LayerKind LAYER_KINDS[] = {
    {"DataLayer", makeDefault<DataLayer>},
    {"ConvolutionLayer", makeDefault<ConvolutionLayer>},
    {"ConcatLayer", makeDefault<ConcatLayer>},
    {"FlattenLayer", makeDefault<FlattenLayer>},
    {"HeatMapPosition", makeDefault<HeatMapPosition>},
    {"InnerProductLayer", makeDefault<InnerProductLayer>},
    {"PoolingLayer", makeDefault<PoolingLayer>},
    {"ReluLayer", makeDefault<ReluLayer>},
    {"PReluLayer", makeDefault<PReluLayer>},
    {"ReshapeLayer", makeDefault<ReshapeLayer>},
    {"SigmoidLayer", makeDefault<SigmoidLayer>},
    {"SliceLayer", makeDefault<SliceLayer>},
    {"SoftmaxLayer", makeDefault<SoftmaxLayer>},
    {"ContrastiveLayer", makeDefault<ContrastiveLayer>},
    {"LinearTransformLayer", makeDefault<LinearTransformLayer>},
    {"SubtractLayer", makeDefault<SubtractLayer>},
    {"TangensLayer", makeDefault<TangensLayer>},
    {"LocallyConnectedLayer", makeDefault<LocallyConnectedLayer>},
    {"PredictBoxLayer", makeDefault<PredictBoxLayer>},
    {"DeConvolutionLayer", makeDefault<DeConvolutionLayer>},
    {"EltwiseLayer", makeDefault<EltwiseLayer>},
};

}  // namespace

ZR::SharedPtr<BaseLayer> BaseLayer::getBaseLayer(const std::string& type, const std::string& name) {
    for (const LayerKind& kind : LAYER_KINDS) {
        if (type == kind.type) {
            return kind.make(name);
        }
    }
    ZR_ASSERT(0, "Unknown type: " << type);
}
