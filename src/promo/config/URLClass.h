#pragma once
// One downloadable file of the configuration: where to fetch it and the second part of its cache
// file name.

#include <string>

namespace KorvelSdk {

class URLClass {
public:
    std::string url;
    std::string name;
    // Set once the file is in the cache; never cleared.
    bool isDownloaded = false;
};

}  // namespace KorvelSdk
