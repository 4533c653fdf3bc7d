// Ini files, read from a regular file as a host's configuration would be.

#include <map>
#include <sstream>

#include "Fuzzing.h"
#include "IniReading.h"

namespace {

std::map<std::string, std::string> entries(const ZR::IniParser& ini) {
    std::vector<std::string> keys;
    ini.getAllKeys(keys);
    std::map<std::string, std::string> all;
    for (const std::string& key : keys) {
        all[key] = ini.getKey(key, "");
    }
    return all;
}

}  // namespace

void fuzz(const std::string& input) {
    const InputFile file(input, ".ini");
    ZR::IniParser ini(';');
    accepts([&] { ini.load(file.path()); });
    readEveryKey(ini);

    // What was read, up to a bad line, saves without complaint and loads back whole.
    std::stringstream saved;
    require(ini.save(saved), "what was loaded saves");
    ZR::IniParser again(';');
    require(again.load(saved) == 0, "a saved ini file loads whole");
    require(entries(again) == entries(ini), "a saved ini file loads back equal");
}
