#pragma once
// One integer value per platform.

#include <cstdint>

namespace KorvelSdk {

class AIInt {
public:
    int32_t androiddata = 0;
    int32_t iOSdata = 0;
};

}  // namespace KorvelSdk
