#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "ZR_IniParser.h"

/// Asks a loaded ini parser for every key it holds and writes it out again, as its users do.
inline void readEveryKey(ZR::IniParser& ini) {
    std::vector<std::string> keys;
    ini.getAllKeys(keys);
    for (const std::string& key : keys) {
        ini.getKey(key, "");
    }
    std::ostringstream out;
    ini.save(out);
}
