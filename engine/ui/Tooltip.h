#pragma once
// A short text that shows beside the pointer after it has rested on the widget for a moment. The
// widget keeps its own pointer handling: the tooltip layer only watches what the pointer is over.

#include <string>
#include <utility>

#include "engine/core/Component.h"

namespace Engine {

class Tooltip : public Component {
public:
    Tooltip() = default;
    explicit Tooltip(std::string content) : text(std::move(content)) {}

    std::string text;

protected:
    void Awake() override;
};

}  // namespace Engine
