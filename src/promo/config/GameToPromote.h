#pragma once
// The promoted game of an asset model: the same record as a feed asset's game.

#include "promo/config/KvGame.h"

namespace KorvelSdk::CrossPromo {

using GameToPromote = KvGame;

}  // namespace KorvelSdk::CrossPromo
