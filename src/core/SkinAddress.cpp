/*
 * Joins base, encoded name and suffix by plain concatenation. Only the name is encoded; base and
 * suffix go in as given, so the base must already end where the name begins.
 */
#include "core/SkinAddress.h"

namespace Main {

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '~';
}

}  // namespace

std::string PercentEncodeName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    for (unsigned char c : name) {
        // A dot stays only inside a name: "." and ".." alone would be path steps.
        bool dotStep = c == '.' && (name == "." || name == "..");
        if (Unreserved(c) || (c == '.' && !dotStep)) {
            out += static_cast<char>(c);
        } else {
            // High four bits first, then the low four: a space (0x20) becomes %20. Reading each
            // byte as unsigned char keeps the index within kHex for bytes from 0x80 up.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string SkinAddress(std::string_view base, std::string_view name, std::string_view suffix) {
    std::string address(base);
    address += PercentEncodeName(name);
    address += suffix;
    return address;
}

}  // namespace Main
