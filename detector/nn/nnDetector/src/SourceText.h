#pragma once

#include <ostream>
#include <string>

#include "BaseLayer.h"

// What generated C++ source is made of. Names and values may come from a file, so each is checked
// before it becomes code.

void checkIdentifier(const std::string& name);

/// `value` as the stream `format` would write it; asserts that it is finite.
std::string numberLiteral(const std::ostream& format, float value);

/// Writes a layer's source: a function for each of its blobs, then one that returns the layer.
///
///     LayerSource source(out, *this, fixedName);
///     const std::string slope = source.addBlob(slope_, "_slope");
///     source.construct(source.quotedName(), slope);
///     source.finish();
class LayerSource {
public:
    /// The static layer is called `variable`, by default its type with a small first letter.
    LayerSource(std::ostream& out, const BaseLayer& layer, const std::string& fixedName,
                const std::string& variable = "");

    /// Writes the blob's function and returns a call of it.
    std::string addBlob(const Blob& blob, const std::string& suffix);
    std::string quotedName() const { return '"' + fixedName_ + '"'; }

    void addStatement(const std::string& statement);

    /// Adds a call of a member function of `object`.
    template <typename... Arguments>
    void call(const std::string& object, const char* function, const Arguments&... arguments) {
        addStatement(object + "." + function + argumentList(arguments...));
    }

    /// Adds the definition of the static layer.
    template <typename... Arguments>
    void construct(const Arguments&... arguments) {
        addStatement("static " + type_ + " " + variable_ + argumentList(arguments...));
    }

    const std::string& variable() const { return variable_; }

    /// Writes the layer's function around the statements.
    void finish();

private:
    std::string literal(const std::string& code) const { return code; }
    std::string literal(int value) const { return std::to_string(value); }
    std::string literal(float value) const { return numberLiteral(out_, value); }

    template <typename First, typename... Rest>
    std::string argumentList(const First& first, const Rest&... rest) const {
        std::string list = "(" + literal(first);
        ((list += ", " + literal(rest)), ...);
        return list + ")";
    }

    std::ostream& out_;
    std::string type_;
    std::string fixedName_;
    std::string variable_;
    std::string body_;
};
