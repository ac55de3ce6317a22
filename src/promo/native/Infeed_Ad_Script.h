#pragma once
// The native ad layout of an in-feed row: the shared widgets alone.

#include "promo/native/NativeAdLayout.h"

namespace KorvelSdk {

class Infeed_Ad_Script : public NativeAdLayout {};

}  // namespace KorvelSdk
