#pragma once

#include <string>

#include "GreyFrame.h"

// Photographs and contact sheets for the demo. Only these example programs read JPEG and PNG: the
// library itself takes grey frames alone. They throw `std::runtime_error` when they fail.

/// Reads a JPEG, PNG or binary PGM file, telling them apart by their first bytes, as grey.
GreyFrame readPicture(const std::string& path);

/// Writes an 8-bit grey PNG file.
void writePng(const GreyFrame& frame, const std::string& path);

/// `frame` resampled to `width` x `height`: averaged where it shrinks, interpolated where it grows.
GreyFrame scaled(const GreyFrame& frame, int width, int height);
