#pragma once
// A promoted asset of a feed: the video and its game (also NimbraPromotedAsset).

#include <cstdint>
#include <string>

#include "promo/config/KvGame.h"

namespace KorvelSdk::CrossPromo {

class KvPromotedAsset {
public:
    std::string id;
    std::string file_path;
    std::string file_url;
    std::string tracking_link;
    std::string tracking_impression;
    std::string cp_format;
    std::string store_ios_url;
    KvGame game;
    std::string videoUrl;
    int32_t videoIndex = 0;
};

}  // namespace KorvelSdk::CrossPromo
