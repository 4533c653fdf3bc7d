/*
 * Checks the library's exported symbols by name: that each listed function and variable resolves
 * inside the library itself, and that the exported variables are the very storage its functions
 * work on.
 */
#include <gtest/gtest.h>
#include <korvex/hox.h>
#include <korvex/vi.h>

#include <sstream>
#include <string>

#include "LoadedLibrary.h"

namespace {

// The names are split at whitespace, so line breaks and blank lines only group them.
// `_Z13VI_GetVersionv` is listed in its mangled C++ form.
constexpr const char* FUNCTIONS = R"(
    HOX_Init HOX_SetParameters HOX_SetFrameParameters HOX_SetRoi HOX_SetCameraAngle
    HOX_SetCameraFlip HOX_SetCameraAcceleration HOX_ProcessFrame HOX_Reset HOX_Release
    HOX_GetGesture HOX_GetResultRect HOX_GetScore HOX_GetResultAngle HOX_GetFlipState
    HOX_GetClickEvent HOX_GetNumPoints HOX_GetPoint HOX_GetGestureInt GetGesture HOX_GetColorMode
    HOX_GetVersion

    _Z13VI_GetVersionv VI_SetParameter VI_Init VI_Reset VI_Release VI_GetEngineInfo_ VI_Request_
    VI_SetFrameParameter VI_SetRoi VI_SetFrame VI_ProcessFrame VI_GetGesture VI_GetRect VI_GetPoint
    VI_GetPoint3d VI_GetFloat VI_GetParameter VI_GetFrame VI_GetFrameColorMode_ VI_GetDebugImage_

    ada__ada_staticPalm_2014_12_05__17_40_12 palm_verifier__iter_250000 palm_verifier_iter_100000
)";

constexpr const char* VARIABLES = R"(
    hoxResultData ketrelDetector data inputFrame inputFrameRoi frameSize roi previousLocationState
    useSmoothing cameraAngle averageSpeed cameraLastAccel cameraAccel angleHist fovAngle
    minDistance maxDistance isFlip

    viFrameParameters viResult possibleColorModes zoomTwice swapRedBlue
)";

TEST(ExportedNames, AllResolveInTheLibraryItself) {
    std::istringstream names(std::string(FUNCTIONS) + VARIABLES);
    for (std::string name; names >> name;) {
        Dl_info owner;
        // `dladdr` returns 0 when no loaded object contains the address. Otherwise it names the
        // owner, so a symbol of the same name found in another library fails the next check.
        ASSERT_NE(dladdr(Testing::exported(name.c_str()), &owner), 0) << name;
        EXPECT_STREQ(owner.dli_fname, KORVEX_LIBRARY_PATH) << name;
    }
}

TEST(ExportedNames, VariablesAreTheOnesThatTheEngineUses) {
    *static_cast<int*>(Testing::exported("minDistance")) = 100;
    EXPECT_THROW(EXPORTED(HOX_Init)(320, 240), const char*);

    // The opposite direction: a value set through a function must be visible through the exported
    // symbol.
    EXPORTED(HOX_SetParameters)("--max-distance=200");
    EXPECT_EQ(*static_cast<int*>(Testing::exported("maxDistance")), 200);

    EXPORTED(VI_Init)();
    EXPECT_TRUE(*static_cast<bool*>(Testing::exported("zoomTwice")));
}

}  // namespace
