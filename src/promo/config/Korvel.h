#pragma once
// The SDK's namespace marker; it has no members.

namespace KorvelSdk {

class Korvel {};

}  // namespace KorvelSdk
