#pragma once
// Overrides the size a layout group gives a child it controls, or keeps the child out of layout.

#include "engine/core/Component.h"

namespace Engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    // Negative: not set (the child's Text decides, or 0).
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    // Share of the space left over; negative: not set.
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
