#pragma once
// What the backup interstitial plays, taken from a promoted feed asset.

#include <cstdint>
#include <string>

#include "promo/config/BackupAdType.h"
#include "promo/config/NimbraPromotedAsset.h"

namespace KorvelSdk {

class BackupAdsInfo {
public:
    BackupAdsInfo() = default;
    BackupAdsInfo(const CrossPromo::NimbraPromotedAsset& asset, BackupAdType type, bool restrictedPrivacy);

    std::string gameName;
    std::string videoClip;  // a bundled video's resource name; empty when none
    std::string videoUrl;
    std::string bundleId;
    std::string adjustAppId;
    std::string adjustCampaignId;
    std::string clickUrl;
    std::string redirectionUrl;
    std::string impressionUrl;
    int32_t videoIndex = 0;
    std::string nimbraCampaignId;
    BackupAdType adType = BackupAdType::BackupFS;
    bool _restrictedPrivacy = false;
};

}  // namespace KorvelSdk
