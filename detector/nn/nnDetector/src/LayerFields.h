#pragma once

#include <string>
#include <vector>

#include "BaseLayer.h"
#include "ZR_ArchiveI.h"
#include "ZR_ArchiveO.h"

// Storing and comparing a layer's parameters. A field is a blob, a string, a list, or a value of
// fixed layout.

static_assert(sizeof(int) == 4 && sizeof(bool) == 1, "fields are stored as they lie in memory");

/// Closes each line of a network file; a layer takes one line.
constexpr const char* SEPARATOR = "\n";

namespace LayerFields {

template <typename T>
void write(ZR::ArchiveO& archive, const T& field) {
    if constexpr (std::is_trivially_copyable_v<T>) {
        archive.writeValue(field);
    } else {
        archive& field;
    }
}

template <typename T>
void write(ZR::ArchiveO& archive, const std::vector<T>& field) {
    archive.save(field);
}

template <typename T>
void read(ZR::ArchiveI& archive, T& field) {
    if constexpr (std::is_trivially_copyable_v<T>) {
        archive.readValue(field);
    } else {
        archive& field;
    }
}

template <typename T>
void read(ZR::ArchiveI& archive, std::vector<T>& field) {
    archive.load(&field);
}

}  // namespace LayerFields

template <typename... Fields>
void writeRecord(ZR::ArchiveO& archive, const Fields&... fields) {
    (LayerFields::write(archive, fields), ...);
}

/// Asserts when the stream ends first.
template <typename... Fields>
void readRecord(ZR::ArchiveI& archive, Fields&... fields) {
    (LayerFields::read(archive, fields), ...);
    if (!archive.stream()) {
        archive& SEPARATOR;  // Fails, so that a file reports the same wherever it ends early.
    }
}

/// Versions compare as text, so "Version 10" is older than "Version 2".
inline bool isAtLeast(const ZR::Archive& archive, const char* version) {
    return archive.getVersion() >= version;
}

/// True when `other` is of the kind of `layer` and equals it in the given members.
template <typename Kind, typename... Members>
bool sameFields(const Kind& layer, const BaseLayer& other, Members... members) {
    const auto* twin = dynamic_cast<const Kind*>(&other);
    return twin && ((layer.*members == twin->*members) && ...);
}
