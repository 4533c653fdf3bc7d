#pragma once

#include <cstddef>
#include <cstdint>

namespace ZR {

using uchar = unsigned char;
/// Plain `char` is unsigned on ARM: signed bytes must say so.
using schar = signed char;
using ushort = unsigned short;
using uint = unsigned int;

}  // namespace ZR
