// Runs the example host as a user does, with frames on standard input or pictures as arguments.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace {

struct Answer {
    int status = -1;
    std::string out;
    std::string err;
};

/// `arguments` as they stand in a shell, with `input` on standard input; files in `directory`.
Answer runPalmHost(const Testing::TempDirectory& directory, const std::string& arguments,
                   const std::string& input = "") {
    const std::string in = directory.write("input", input);
    const std::string out = directory.path("out");
    const std::string err = directory.path("err");
    // The shell splits `arguments` at blanks, which lets one string carry several options or
    // pictures; a path with a blank in it would fall apart.
    const std::string command =
        std::string(PALM_HOST) + " " + arguments + " <" + in + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    Answer answer;
    // `system` gives a wait status, not an exit code. A host ended by a signal becomes -1, which
    // equals no status that these tests expect.
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    answer.out = Testing::readFile(out);
    answer.err = Testing::readFile(err);
    return answer;
}

size_t countOf(const std::string& text, const std::string& word) {
    size_t count = 0;
    // Moves on by one character, so overlapping matches count too: "aa" occurs twice in "aaa".
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

std::string pgm(int width, int height) {
    return "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" +
           std::string(static_cast<size_t>(width) * height, '\0');
}

// The streams hold several black frames, 3 * 30 * 20 bytes being three of 30 x 20, yet the message
// may come once. In the picture run `small` comes first and last with another size between, so the
// host has to remember all sizes told, not just the latest. Only pictures print "no palm"; a
// stream is silent about such frames.
TEST(PalmHost, SaysOnceForEachSizeThatAFrameIsTooSmallForTheHandSizes) {
    const Testing::TempDirectory directory;
    const std::string small = directory.write("small.pgm", pgm(30, 20));
    const std::string tiny = directory.write("tiny.pgm", pgm(1, 1));
    struct Case {
        const char* name;
        std::string arguments;
        std::string input;
        std::vector<std::string> sizes;
        size_t noPalms;
    };
    const Case cases[] = {
        {"1 x 1 frames", "--size=1x1", std::string(3, '\0'), {"1x1"}, 0},
        {"30 x 20 frames", "--size=30x20", std::string(3 * 30 * 20, '\0'), {"30x20"}, 0},
        {"pictures", small + " " + tiny + " " + small, "", {"30x20", "1x1"}, 3},
        {"320 x 240 frames", "--size=320x240", std::string(2 * 320 * 240, '\0'), {}, 0},
    };
    for (const Case& run : cases) {
        SCOPED_TRACE(run.name);
        const Answer answer = runPalmHost(directory, run.arguments, run.input);
        EXPECT_EQ(answer.status, 0);
        EXPECT_EQ(countOf(answer.out, "no palm"), run.noPalms) << answer.out;
        std::string said;
        for (const std::string& size : run.sizes) {
            said += "palm_host: a frame of " + size +
                    " is too small for the hand sizes; every size is searched instead\n";
        }
        // Compares the whole of standard error, so a repeated message or a stray engine log fails
        // the run as well. For 320 x 240 it must be empty.
        EXPECT_EQ(answer.err, said);
    }
}

// The sizes must reach the message without being narrowed: -4294967296 is a multiple of 2^32 and
// would turn into 0 in 32 bits. Status 1 shows that the host got past its options, since a usage
// error returns 2.
TEST(PalmHost, RefusesAFrameSizeNamingItAsGiven) {
    const Testing::TempDirectory directory;
    // The header stands alone, without pixels, so the expected message has to come from the size
    // and not from the missing data.
    const std::string wide = directory.write("wide.pgm", "P5\n99999999999 2\n255\n");
    struct Case {
        std::string arguments;
        std::string said;
    };
    const Case cases[] = {
        {"--size=99999999999x2", "bad frame size 99999999999x2"},
        {"--size=2x-4294967296", "bad frame size 2x-4294967296"},
        {"--size=-5x2", "bad frame size -5x2"},
        {wide, "bad frame size 99999999999x2"},
    };
    for (const Case& run : cases) {
        SCOPED_TRACE(run.arguments);
        const Answer answer = runPalmHost(directory, run.arguments);
        EXPECT_EQ(answer.status, 1);
        EXPECT_EQ(answer.err, "palm_host: " + run.said + "\n");
    }
}

}  // namespace
