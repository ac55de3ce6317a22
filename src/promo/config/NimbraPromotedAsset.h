#pragma once
// A promoted asset of the house feed; the backup interstitial is built from one. The in-house
// feed's assets have the same fields.

#include "promo/config/KvPromotedAsset.h"

namespace KorvelSdk::CrossPromo {

using NimbraPromotedAsset = KvPromotedAsset;

}  // namespace KorvelSdk::CrossPromo
