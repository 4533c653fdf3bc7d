#pragma once

// Everything that the source written by `ClassifierRing::saveHeader` refers to.

#include <map>
#include <string>
#include <vector>

#include "ClassifierRing.h"
#include "PatternDetector.h"
#include "ZR_Utils.h"

/// The element of the generated tables: coordinates and votes.
using cData = ZR::schar;
