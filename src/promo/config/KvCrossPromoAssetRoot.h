#pragma once
// The remote configuration record. The JSON keys are the field names exactly as written here.

#include <cstdint>
#include <string>
#include <vector>

#include "promo/config/KvCrossPromoAsset.h"

namespace KorvelSdk {

class KvCrossPromoAssetRoot {
public:
    float jsonversion = 0.0f;
    // App versions that sort below it are asked to update.
    std::string minversionforceupdate = "0";
    int32_t ad_Start_Level = 4;
    int32_t rate_Us_level = 3;
    float display_Admob_intrestitial_Probablity = 0.5f;
    float display_Admob_reward_Probablity = 0.5f;
    // Flags: only 1 switches a feature on unless noted.
    int32_t display_Admob_intrestitial = 1;
    int32_t display_Admob_reward = 1;
    int32_t display_Admob_appopen = 1;  // any value but 0 is on
    int32_t display_Admob_banner = 1;
    int32_t display_IS_banner_ads = 1;
    int32_t display_IS_interstitial_ads = 1;
    int32_t display_IS_reward_ads = 1;
    int32_t display_interstitial_reloadtime = 40;
    int32_t display_kvinterstitial = 1;
    int32_t display_direct_review = 0;
    int32_t display_crosspromovideoBox_ads = 1;
    int32_t display_crosspromonativebanner_ads = 1;
    int32_t display_crosspromobannercollection_ads = 1;
    int32_t display_forceupdate = 0;
    std::string feedbackmail;
    std::string moreappurl;
    std::string PrivacyPolicy;
    std::string ISAppKey;
    std::string AdmobAppKey;
    std::string ExtraURL;
    std::string tutorial_url;
    int32_t IntrestitialAdsStartLevel = 5;
    std::vector<int32_t> RateAppLevel;
    std::string BundleId;
    std::string appStoreID;
    std::vector<std::string> AdmobBID;
    std::vector<std::string> AdmobInID;
    std::vector<std::string> AdmobReID;
    std::vector<std::string> AdmobOpenID;
    std::vector<std::string> AdmobNativeID;
    // The promoted apps, in server order.
    std::vector<KvCrossPromoAsset> data;
};

}  // namespace KorvelSdk
