/*
 * Normalizes both ends of an angle range when it is set, and prints a range field by field.
 */
#include "ZR_DetectRegion.h"

#include "ZR_Stream.h"
#include "ZR_Utils.h"

namespace ZR {

void AngleRange::setRange(int first, int last) {
    min = first;
    max = last;
    normalizeAngle(min);
    normalizeAngle(max);
}

std::ostream& operator<<(std::ostream& stream, const AngleRange& range) {
    return writeFields(stream, "AngleRange", range.min, range.max);
}

}  // namespace ZR
