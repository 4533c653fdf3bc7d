// Ini files, read from a regular file as a host's configuration would be.

#include "Fuzzing.h"
#include "IniReading.h"

void fuzz(const std::string& input) {
    const InputFile file(input, ".ini");
    ZR::IniParser ini(';');
    accepts([&] { ini.load(file.path()); });
    readEveryKey(ini);
}
