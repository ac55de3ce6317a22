#pragma once
// One promoted app of the configuration.

#include <string>
#include <vector>

#include "promo/config/URLClass.h"

namespace KorvelSdk {

class KvCrossPromoAsset {
public:
    std::string id;
    std::string appname;  // also the first part of its cache file names
    std::string Aappstoreid;
    std::string Iappstoreid;
    URLClass appiconurl;
    std::vector<URLClass> appvideourl;
    bool isVideoDownloaded = false;
};

}  // namespace KorvelSdk
