#pragma once
// The rating prompt of the editor: shown on every third start of the editor while the user has
// not agreed to rate, and after exports. Agreeing opens the SDK's star pop-up and never shows the
// prompt again. Also holds the export success pop-up. Its first instance stays the single one.

#include <cstdint>
#include <string_view>

#include "core/SceneElement.h"
// Callers show and test the prompt through rateCanvas.
#include "engine/ui/RectTransform.h"

namespace Engine {
class Runtime;
class SceneObject;
}  // namespace Engine

namespace Main::Controller {

class RatingController : public SceneElement {
public:
    static RatingController* instance(Engine::Runtime& runtime);

    Engine::SceneObject* succesfullPooup = nullptr;  // authored: the export success pop-up
    // Key names kept with the controller; no operation reads them.
    static constexpr std::string_view KEY_RATED = "KEY_BOOL_RATED";
    static constexpr std::string_view KEY_GAME_PLAYED = "KEY_LONG_GAME_PLAYED";
    Engine::RectTransform* rateCanvas = nullptr;  // authored: the rating prompt

    // Settings "Rate" (1 once the user agreed to rate) and "TimePlay" (editor starts so far),
    // read and written straight through to the store.
    int Rate() const;
    void SetRate(int value);
    int TimePlay() const;
    void SetTimePlay(int value);

    void ShowRateCanvas();
    // The prompt's decline control.
    void HideRateCanvas();
    // The prompt's accept control: hides it, opens the star pop-up and remembers the answer.
    void ConfirmRate();
    // Neither has a caller: the start and the exports decide from Rate and TimePlay directly.
    bool MustShowRatePanel(std::int64_t played) const;
    // Always 0; the count of starts is TimePlay.
    std::int64_t TimesPlayed() const;
    // The success pop-up's OK control.
    void HideSuccesfullPooup();

protected:
    void Awake() override;
    // One more editor start; every third one asks, until the user agreed.
    void Start() override;
};

}  // namespace Main::Controller
