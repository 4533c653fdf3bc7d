#include "ZR_BaseSize.h"

#include "ZR_StreamI.h"

namespace ZR {
namespace {

constexpr size_t SHOWN_CHARACTERS = 2000;

}  // namespace

std::istream& operator>>(std::istream& stream, Size& size) {
    try {
        StreamI input(stream);
        ZR_READ_STRING(input, "Size(");
        stream >> size.width;
        ZR_READ_STRING(input, ", ");
        stream >> size.height;
        ZR_READ_STRING(input, ")");
    } catch (...) {
        // From the very start: the size may be one field of a longer form.
        stream.seekg(0);
        ZR_ASSERT(0, "cannot parse `" << readAtMost(stream, SHOWN_CHARACTERS) << "`");
    }
    return stream;
}

}  // namespace ZR
