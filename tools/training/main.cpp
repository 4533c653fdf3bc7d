// The half of the training that needs the library. train.py runs it.

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CascadeTraining.h"
#include "ClassifierRing.h"
#include "NNDetector.h"
#include "PalmScan.h"
#include "Proposals.h"

namespace {

using Arguments = std::vector<std::string>;

// The exception ends in `main`, which prints the message and exits with 1.
void require(bool condition, const std::string& failure) {
    if (!condition) {
        throw std::runtime_error(failure);
    }
}

void trainCascade(const Arguments& arguments) {
    // `main` has checked that there are eight arguments, so the indices need no check here. A
    // number that cannot be parsed makes `std::stoi` or `std::stoul` throw, which `main` reports
    // like any other failure.
    const training::CascadeJob job{std::stoi(arguments[0]),
                                   arguments[1],
                                   arguments[2],
                                   arguments[3],
                                   std::stoul(arguments[4]),
                                   static_cast<unsigned int>(std::stoul(arguments[5])),
                                   std::stoi(arguments[6])};
    std::ofstream output(arguments[7]);
    training::trainCascade(job, output, std::cout);
    // Flushing first brings out errors that buffered text would hide, such as a full disk. A file
    // that could not be opened fails the same test.
    require(output.flush().good(), "cannot write " + arguments[7]);
}

void propose(const Arguments& arguments) {
    training::propose(arguments[0], std::stoul(arguments[1]), std::cin, std::cout);
}

NnDetector loadNetwork(const std::string& path) {
    NnDetector network;
    require(network.load(path), "cannot read " + path);
    return network;
}

void forward(const Arguments& arguments) {
    NnDetector network = loadNetwork(arguments[0]);
    // The network dictates the patch size, so the sender has to write patches of exactly that many
    // bytes, one per pixel and without separators.
    ZR::Image patch(network.getSize(), ZR::COLOR_MODE_MONO);
    // All rows are read in one go from the start of row 0, which relies on them lying next to each
    // other. The loop ends at the first short read, so an incomplete last patch gives no output.
    while (std::cin.read(patch.row<char>(0), patch.size().area())) {
        const std::vector<float> outputs = network.detect(patch);
        // Raw floats in the machine's own byte order, with no header: the reader must know how
        // many belong to each patch.
        std::cout.write(reinterpret_cast<const char*>(outputs.data()),
                        static_cast<std::streamsize>(outputs.size() * sizeof(float)));
    }
}

void writeNetworkSource(const Arguments& arguments) {
    loadNetwork(arguments[0]).saveToCpp(arguments[1]);
}

void writeRingSource(const Arguments& arguments) {
    require(ClassifierRing(arguments[0]).saveHeader(arguments[1]), "cannot write " + arguments[1]);
}

/// The engine's view of a frame, which the scripts render and calibrate for.
void writeConstants(const Arguments&) {
    // The scripts take these from here instead of keeping copies, so the keys are an interface:
    // renaming one breaks its reader.
    std::cout << "work_width_factor=" << PALM_WORK_WIDTH_FACTOR << '\n'
              << "default_frame_scale=" << PALM_DEFAULT_FRAME_SCALE << '\n'
              << "first_verifier_threshold=" << PALM_FIRST_VERIFIER_THRESHOLD << '\n'
              << "second_verifier_threshold=" << PALM_SECOND_VERIFIER_THRESHOLD << '\n';
}

// `argumentCount` leaves out the command's own name, and `run` may index its arguments up to that
// count without checking.
struct Command {
    const char* name;
    size_t argumentCount;
    void (*run)(const Arguments&);
    const char* usage;
};

// Each count must match the highest index its function reads: `trainCascade` goes up to
// `arguments[7]`, hence 8. Redirections in the usage text are not arguments and are not counted.
constexpr Command COMMANDS[] = {
    {"cascade", 8, trainCascade, "INDEX PALMS HELD_OUT_PALMS SCENES WINDOWS SEED THREADS OUTPUT"},
    {"propose", 2, propose, "RING STAGES <pictures >proposals"},
    {"forward", 1, forward, "NETWORK <patches >floats"},
    {"network-source", 2, writeNetworkSource, "NETWORK SOURCE"},
    {"ring-source", 2, writeRingSource, "RING SOURCE"},
    {"constants", 0, writeConstants, ">key=value lines"},
};

}  // namespace

int main(int argc, char** argv) try {
    const Arguments words(argv + 1, argv + argc);
    for (const Command& command : COMMANDS) {
        // A known command with the wrong number of arguments matches nothing and ends at the usage
        // text, like an unknown one.
        if (words.size() == command.argumentCount + 1 && words[0] == command.name) {
            command.run({words.begin() + 1, words.end()});
            return 0;
        }
    }
    for (const Command& command : COMMANDS) {
        std::cerr << "usage: palm_trainer " << command.name << ' ' << command.usage << '\n';
    }
    // Tells a wrong call from a failed run, which exits with 1.
    return 2;
} catch (const std::exception& error) {
    std::cerr << "palm_trainer: " << error.what() << '\n';
    return 1;
} catch (const char*) {
    return 1;  // The library has logged its assertion.
}
