// Takes libFuzzer's place in the other presets: runs a fuzzer once on each file named.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::perror(argv[i]);
            return 1;
        }
        const std::vector<uint8_t> input(std::istreambuf_iterator<char>(file), {});
        std::fprintf(stderr, "%s\n", argv[i]);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    return argc > 1 ? 0 : 1;
}
