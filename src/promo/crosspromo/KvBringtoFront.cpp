/*
 * Each enable makes the object the last child of its parent.
 */
#include "promo/crosspromo/KvBringtoFront.h"

#include "engine/core/Transform.h"

namespace KorvelSdk::CrossPromo {

void KvBringtoFront::OnEnable() { transform().SetAsLastSibling(); }

}  // namespace KorvelSdk::CrossPromo
