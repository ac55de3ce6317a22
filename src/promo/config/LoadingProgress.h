#pragma once
// One step of a loading bar, shared by the SDK's loading overlay and the app's first screen.

namespace Engine {
class Image;
class Text;
}  // namespace Engine

// The bar at app time `seconds`: the percentage and the fill while it runs (hint hidden),
// "SUCCESS", a full bar and the hint once `waitTime` has passed. True when full.
bool ShowLoadingProgress(double seconds, float waitTime, Engine::Text* percent, Engine::Text* doneHint,
                         Engine::Image* bar);
