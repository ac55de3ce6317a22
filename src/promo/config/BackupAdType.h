#pragma once
// What kind of slot the backup interstitial fills.

#include <cstdint>

namespace KorvelSdk {

enum class BackupAdType : int32_t {
    BackupFS = 0,  // full-screen
    BackupRV = 1,  // rewarded video
};

}  // namespace KorvelSdk
