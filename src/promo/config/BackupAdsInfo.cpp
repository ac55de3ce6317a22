/*
 * Copies a promoted feed asset into the record a backup ad plays from; videoClip, adjustAppId and
 * adjustCampaignId are not taken from the asset and stay empty.
 */
#include "promo/config/BackupAdsInfo.h"

namespace KorvelSdk {

BackupAdsInfo::BackupAdsInfo(const CrossPromo::NimbraPromotedAsset& asset, BackupAdType type, bool restrictedPrivacy)
    : gameName(asset.game.name),
      videoUrl(asset.videoUrl),
      bundleId(asset.game.bundle_id),
      clickUrl(asset.tracking_link),
      redirectionUrl(asset.store_ios_url),
      impressionUrl(asset.tracking_impression),
      videoIndex(asset.videoIndex),
      nimbraCampaignId(asset.id),
      adType(type),
      _restrictedPrivacy(restrictedPrivacy) {}

}  // namespace KorvelSdk
