#include "BaseLayer.h"

#include "LayerFields.h"
#include "SourceText.h"

ZR::SharedPtr<BaseLayer> BaseLayer::clone() const {
    ZR::SharedPtr<BaseLayer> layer = getBaseLayer(type(), name());
    layer->bounded_ = bounded_;
    return layer;
}

ZR::SharedPtr<BaseLayer> BaseLayer::detach(BaseLayer* copy) {
    ZR::SharedPtr<BaseLayer> layer(copy);
    layer->bottomLayers_.clear();
    layer->top_.reset();
    return layer;
}

void BaseLayer::addBottomLayer(const ZR::SharedPtr<BaseLayer>& layer) {
    ZR_ASSERT(layer, "no bottom for " << name_);
    ZR_ASSERT(layer.get() != this, name_ << " cannot be its own bottom");
    bottomLayers_.push_back(layer);
}

ZR::SharedPtr<BaseLayer> BaseLayer::getBottomLayer(int i) const {
    ZR_ASSERT_GE(i, 0);
    ZR_ASSERT_LT(i, (int)bottomLayers_.size());
    return bottomLayers_[i];
}

std::vector<std::string> BaseLayer::getBottomLayersName() const {
    std::vector<std::string> names;
    for (const auto& layer : bottomLayers_) {
        names.push_back(layer->name());
    }
    return names;
}

const Blob& BaseLayer::bottomBlob(int i) const {
    ZR_ASSERT(i < getNumBottomLayers(), name_ << " has no bottom " << i);
    return bottomLayers_[i]->getBlob();
}

void BaseLayer::saveBaseLayer(ZR::ArchiveO& archive) const {
    writeRecord(archive, type(), name_);
}

ZR::SharedPtr<BaseLayer> BaseLayer::loadBaseLayer(ZR::ArchiveI& archive) {
    std::string type;
    std::string name;
    readRecord(archive, type, name);
    return getBaseLayer(type, name);
}

void BaseLayer::baseSaveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName, "value");
    source.construct(source.quotedName());
    source.finish();
}
