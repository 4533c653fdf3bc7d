// Writes the source of a network whose names come near those that the generator refuses.

#include "../SampleNetworks.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    Testing::awkwardNamesNetwork().saveToCpp(argv[1]);
    return 0;
}
