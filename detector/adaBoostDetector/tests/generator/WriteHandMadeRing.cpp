// Writes the hand-made ring as source to the given path, for the tests to be compiled with.

#include "../HandMadeRing.h"

int main(int argc, char** argv) {
    HandMade::Ring handMade;
    handMade.ring.setConfig(HandMade::awkwardConfig());
    return argc == 2 && handMade.ring.saveHeader(argv[1]) ? EXIT_SUCCESS : EXIT_FAILURE;
}
