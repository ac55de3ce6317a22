#pragma once
// The promoted game of a feed asset (and of an asset model, as GameToPromote).

#include <cstdint>
#include <string>

namespace KorvelSdk::CrossPromo {

class KvGame {
public:
    std::string id;
    std::string name;
    int64_t apple_id = 0;
    std::string bundle_id;
    std::string os_type;
};

}  // namespace KorvelSdk::CrossPromo
