// Ini files, read from a regular file as a host's configuration would be.

#include <sstream>

#include "Fuzzing.h"
#include "ZR_IniParser.h"

void fuzz(const std::string& input) {
    const InputFile file(input, ".ini");
    ZR::IniParser ini(';');
    accepts([&] { ini.load(file.path()); });

    std::vector<std::string> keys;
    ini.getAllKeys(keys);
    for (const std::string& key : keys) {
        ini.getKey(key, "");
    }
    std::ostringstream out;
    ini.save(out);
}
