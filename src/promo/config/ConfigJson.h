#pragma once
// The SDK's records as JSON: keys are the field names exactly as declared. Reading fills a record
// on top of its constructor values: a missing key keeps the field's value, and so does a key whose
// value has the wrong type (logged). Reading never throws; flags are integers, and a bool field
// also takes an integer (non-zero is true).

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "promo/config/AIInt.h"
#include "promo/config/AssetModel.h"
#include "promo/config/GameToPromote.h"
#include "promo/config/KvCrossPromoAsset.h"
#include "promo/config/KvCrossPromoAssetRoot.h"
#include "promo/config/KvGame.h"
#include "promo/config/KvPromotedAsset.h"
#include "promo/config/NimbraPromotedAsset.h"
#include "promo/config/URLClass.h"

namespace KorvelSdk {

void to_json(nlohmann::json& json, const URLClass& record);
void from_json(const nlohmann::json& json, URLClass& record);
void to_json(nlohmann::json& json, const KvCrossPromoAsset& record);
void from_json(const nlohmann::json& json, KvCrossPromoAsset& record);
void to_json(nlohmann::json& json, const KvCrossPromoAssetRoot& record);
void from_json(const nlohmann::json& json, KvCrossPromoAssetRoot& record);
void to_json(nlohmann::json& json, const AIInt& record);
void from_json(const nlohmann::json& json, AIInt& record);

// The configuration text as a record. Text that is not JSON, JSON nested deeper than
// Engine::kMaxJsonDepth, or JSON that is not an object, is an error; a usable object always gives
// a record.
Engine::Result<KvCrossPromoAssetRoot> ParseConfigText(std::string_view text);
// The record as compact JSON text (invalid UTF-8 in a string is replaced, never thrown).
std::string ConfigToText(const KvCrossPromoAssetRoot& record);

namespace CrossPromo {

void to_json(nlohmann::json& json, const KvGame& record);
void from_json(const nlohmann::json& json, KvGame& record);
void to_json(nlohmann::json& json, const KvPromotedAsset& record);
void from_json(const nlohmann::json& json, KvPromotedAsset& record);
void to_json(nlohmann::json& json, const AssetModel& record);
void from_json(const nlohmann::json& json, AssetModel& record);

}  // namespace CrossPromo

}  // namespace KorvelSdk
