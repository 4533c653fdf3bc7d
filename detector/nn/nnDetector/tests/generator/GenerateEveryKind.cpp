// Writes the source of the sample network, which the tests then compile and run.

#include "../SampleNetworks.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    NnDetector net = Testing::everyKindNetwork();
    net.setTrainLog("must stay a comment\r#error carriage return\nends in a backslash \\ \n");
    net.saveToCpp(argv[1]);
    return 0;
}
