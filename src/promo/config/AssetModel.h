#pragma once
// A promoted asset of the feed in its short form.

#include <string>

#include "promo/config/GameToPromote.h"

namespace KorvelSdk::CrossPromo {

class AssetModel {
public:
    std::string id;
    std::string file_path;
    std::string file_url;
    std::string tracking_link;
    std::string tracking_impression;
    std::string cp_format;
    std::string store_ios_url;
    GameToPromote game;
};

}  // namespace KorvelSdk::CrossPromo
