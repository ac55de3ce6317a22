#pragma once
// One tile of the banner collection: the widgets it fills from a promoted app. Wired by the
// screen design.

#include "engine/core/Component.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace KorvelSdk {

class KvBannerDetails : public Engine::Component {
public:
    Engine::Text* gameNameText = nullptr;         // authored
    Engine::Text* gameDescriptionText = nullptr;  // authored
    Engine::Text* gameDownloadsText = nullptr;    // authored
    Engine::Image* image = nullptr;               // authored: shows the icon
    Engine::Button* PlayButton = nullptr;         // authored
    Engine::Button* BannerButton = nullptr;       // authored
};

}  // namespace KorvelSdk
