#pragma once
// The logic of the SDK's star pop-up: the user taps one of five stars. One to three stars thank
// the user and close after a second; four or five lead to the store at once (the in-app review or
// the store page, as the remote configuration decides). Lives on the pop-up's own object.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Image;
class SceneObject;
}  // namespace Engine

class RatingManager : public Engine::Component {
public:
    static constexpr float kThanksSeconds = 1.0f;

    // Authored.
    Engine::Sprite BlankStarSprite;
    Engine::Sprite FilledStarSprite;
    std::vector<Engine::Image*> StarImages;  // index 0 = one star .. 4 = five stars
    std::int32_t startReview = -1;           // the selection the pop-up opens with
    std::int32_t lastSelectedStar = -1;
    Engine::SceneObject* TapToRate = nullptr;
    Engine::SceneObject* Thanks = nullptr;

    // The star controls call it with their index 0 to 4.
    void SelectStar(int index);
    // Hides the pop-up.
    void Close();

protected:
    // Every opening starts with no star filled.
    void OnEnable() override;

private:
    void ShowStars(int filledUpTo);
    Engine::Task<> RateUs();
};
