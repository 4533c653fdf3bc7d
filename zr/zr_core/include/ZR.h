#pragma once

// For the source text that `Image::saveImageToHeader` writes. Library code does not include it: it
// puts names into the global namespace.

#include "ZR_Image.h"

using ZR::ColorMode;
using ZR::depth;
using ZR::Image;
using ZR::Size;
using ZR::uchar;

using ZR::COLOR_MODE_BGR;
using ZR::COLOR_MODE_DEPTH;
using ZR::COLOR_MODE_FLOAT;
using ZR::COLOR_MODE_FLOAT2;
using ZR::COLOR_MODE_GRADIENT;
using ZR::COLOR_MODE_INTEGRAL;
using ZR::COLOR_MODE_INTEGRAL_HOG_SIGNED12;
using ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6;
using ZR::COLOR_MODE_MONO;
using ZR::COLOR_MODE_MONO16;
using ZR::COLOR_MODE_RGB;
using ZR::COLOR_MODE_RGBA;
using ZR::COLOR_MODE_RMCT;
using ZR::COLOR_MODE_UNDEFINED;
using ZR::COLOR_MODE_USHORT2;
using ZR::COLOR_MODE_YUV;
