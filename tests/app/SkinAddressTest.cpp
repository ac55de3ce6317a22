/*
 * Checks that a typed player name is percent-encoded into one path piece between the service's
 * base address and ".png", so that slashes, "?", "#" and ".." can't lead to another address.
 */
#include <gtest/gtest.h>

#include "core/SkinAddress.h"

namespace {

TEST(SkinAddressTest, TypedNamesStayOnePathPieceOfTheService) {
    struct Case {
        const char* name;
        const char* address;
    } cases[] = {
        {"Notch", "https://s.test/skin/Notch.png"},
        {"", "https://s.test/skin/.png"},
        {"a b", "https://s.test/skin/a%20b.png"},
        {"../../etc", "https://s.test/skin/..%2F..%2Fetc.png"},
        {"x?y#z", "https://s.test/skin/x%3Fy%23z.png"},
        {"@evil.test/", "https://s.test/skin/%40evil.test%2F.png"},
        {"..", "https://s.test/skin/%2E%2E.png"},
        {"Jo_hn-1.~", "https://s.test/skin/Jo_hn-1.~.png"},
        {"\xC3\xA9", "https://s.test/skin/%C3%A9.png"},
    };
    for (const auto& c : cases) {
        // The name is streamed as the message because all the cases share this line.
        EXPECT_EQ(Main::SkinAddress("https://s.test/skin/", c.name), c.address) << c.name;
    }
}

}  // namespace
