/*
 * Compares two version strings through an ICU collator built anew for each call, and maps the
 * outcome to -1, 0 or 1.
 */
#include "promo/config/VersionOrder.h"

#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include "engine/core/Log.h"

namespace KorvelSdk {

int CompareVersionText(std::string_view a, std::string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (collator && U_SUCCESS(status)) {
        UCollationResult order = collator->compareUTF8(icu::StringPiece(a.data(), int32_t(a.size())),
                                                       icu::StringPiece(b.data(), int32_t(b.size())), status);
        // Creation and comparison share one status, so a failure in either one skips this return
        // and falls through to the byte comparison below.
        if (U_SUCCESS(status)) return order == UCOL_LESS ? -1 : order == UCOL_GREATER ? 1 : 0;
    }
    Engine::Log::Error("version collation unavailable ({}); comparing bytes", u_errorName(status));
    int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace KorvelSdk
