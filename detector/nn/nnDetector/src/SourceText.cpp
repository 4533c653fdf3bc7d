#include "SourceText.h"

#include <cmath>
#include <sstream>

#include "ZR_Utils.h"

void checkIdentifier(const std::string& name) {
    ZR_ASSERT(ZR::isIdentifier(name), "not an identifier: " << name);
}

std::string numberLiteral(const std::ostream& format, float value) {
    ZR_ASSERT(std::isfinite(value), "no literal for " << value);
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.flags(format.flags());
    text.precision(format.precision());
    text << value;
    return text.str();
}

LayerSource::LayerSource(std::ostream& out, const BaseLayer& layer, const std::string& fixedName,
                         const std::string& variable)
    : out_(out), type_(layer.type()), fixedName_(fixedName), variable_(variable) {
    checkIdentifier(fixedName);
    if (variable_.empty()) {
        variable_ = ZR::toLowerCase(type_.substr(0, 1)) + type_.substr(1);
    }
}

std::string LayerSource::addBlob(const Blob& blob, const std::string& suffix) {
    blob.saveToCpp(out_, fixedName_ + suffix);
    return fixedName_ + suffix + "()";
}

void LayerSource::addStatement(const std::string& statement) {
    body_ += "    " + statement + ";\n";
}

void LayerSource::finish() {
    addStatement("return " + variable_);
    out_ << type_ << "& " << fixedName_ << "()\n{\n" << body_ << "}\n\n";
}
