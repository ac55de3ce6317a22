#pragma once
// The native ad layout of a banner strip: the shared widgets alone.

#include "promo/native/NativeAdLayout.h"

namespace KorvelSdk {

class Native_Banner_Ad_Format : public NativeAdLayout {};

}  // namespace KorvelSdk
