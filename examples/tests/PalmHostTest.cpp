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
    const std::string command =
        std::string(PALM_HOST) + " " + arguments + " <" + in + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    Answer answer;
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    answer.out = Testing::readFile(out);
    answer.err = Testing::readFile(err);
    return answer;
}

TEST(PalmHost, RefusesAFrameSizeNamingItAsGiven) {
    const Testing::TempDirectory directory;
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
