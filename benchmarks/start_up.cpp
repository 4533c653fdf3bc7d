// Prints the seconds that loading the library, `HOX_Init` and the first frame take together. Only a
// new process shows them.

#include <korvex/hox.h>

#include <iostream>

#include "DrawnHand.h"
#include "LoadedLibrary.h"
#include "Stopwatch.h"

int main() {
    GreyFrame frame = drawRoom(320, 240);
    drawHand(frame, {160, 120, 80});
    std::cout << secondsOf([&] {
        EXPORTED(HOX_Init)(frame.width, frame.height);
        EXPORTED(HOX_ProcessFrame)(frame.pixels.data());
    }) << "\n";
}
