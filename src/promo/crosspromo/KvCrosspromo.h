#pragma once
// One cached promotion video of a randomly chosen promoted app, with the app's name; a tap opens
// its store page. As a box on a screen (isAppOpen false) it stays hidden while it has nothing to
// play and moves on to another random video when one ends. As the house interstitial (isAppOpen
// true) it is the full-screen object the ad orchestrator builds when no network ad can be shown:
// the close button comes 3 seconds after the video is set up, and closing ends the ad flow with
// true and removes the object.

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "promo/config/KvCrossPromoAsset.h"

namespace Engine {
class Button;
class Image;
class SceneObject;
class Text;
class Texture;
class VideoPlayer;
}  // namespace Engine

namespace KorvelSdk::CrossPromo {

class KvCrosspromo : public Engine::Component {
public:
    bool isAppOpen = false;                      // authored: house interstitial mode
    Engine::SceneObject* Closebtn = nullptr;     // authored; holds a button
    std::string PlayStoreUrl;                    // authored; nothing here reads it
    std::string AppStoreUrl;                     // authored; nothing here reads it
    Engine::VideoPlayer* _videoPlayer = nullptr;  // authored
    Engine::SceneObject* videoPlayerObject = nullptr;  // authored: the object holding the player
    Engine::Text* _gameName = nullptr;           // authored
    Engine::Button* _containerButton = nullptr;  // authored
    Engine::Image* _videoContent = nullptr;      // authored: shows _renderTexture
    std::shared_ptr<Engine::Texture> _renderTexture;
    Engine::SceneObject* _container = nullptr;  // authored
    Engine::Button* _playButton = nullptr;      // authored
    std::string CrosspromoType;                 // authored; nothing reads it
    Engine::SceneObject* KvParent = nullptr;    // authored: the visible promo as a whole
    glm::vec3 _previousLocalScale{0.0f};        // nothing reads it
    std::optional<KvCrossPromoAsset> _currentCrossPromoAsset;
    static inline const glm::vec3 ZeroScaleVector{0.0f};  // nothing reads it
    bool DidLoad = false;  // authored
    int32_t CurrentVideoIndex = -1;
    std::vector<int32_t> data;  // positions of apps known to have a cached video; only grows

    // House mode: how long it waits for the configuration before it gives up, removes itself and
    // ends the ad flow, so that a failed fetch cannot leave a screen without a close button.
    float dataWaitSeconds = 5.0f;
    // Box mode: how often a hidden box looks again for a cached video.
    float recheckSeconds = 2.0f;
    // The draws; seed it for a repeatable order.
    std::mt19937 randomEngine{std::random_device{}()};

    void LoadCrossPromo();
    void CrossPromoDataAarrived();
    int32_t GiveMeCrossPromoVideoIndex();
    int32_t GiveMeCrossPromoVideoURLIndex();
    void SetUpCrosspromo();
    void LoadVideo();
    void OnVideoPrepared(Engine::VideoPlayer& source);
    void EndReached(Engine::VideoPlayer& vp);
    void OnErrorReceived(Engine::VideoPlayer& source, const std::string& message);
    Engine::Task<> PlayNextVideo();
    Engine::Task<> LoadNextVideo();
    void Play();
    void CleanTexture();
    void OnClickEvent();

    // Cache files that failed to play this run; they are not drawn again.
    const std::set<std::string>& failedFiles() const { return failed; }

    // The cache file of the current video, empty before one is set up.
    const std::string& videoPath() const { return currentPath; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The app at `index` has no video to show: hidden in box mode, gone in house mode.
    void NothingToShow();
    // Removes the house interstitial; `endFlow` ends the ad flow for an interstitial that showed
    // nothing.
    void RemoveHouse(bool endFlow);
    Engine::Task<> ShowCloseButtonLater();
    Engine::Task<> GiveUpWaitingForData();

    int dataHandler = 0;
    bool videoSetUp = false;
    bool removed = false;
    // The cache file of entry `entry` of the app; empty when its name is refused.
    std::string CachePathOf(const KvCrossPromoAsset& app, size_t entry) const;

    std::string currentPath;
    std::set<std::string> failed;
};

}  // namespace KorvelSdk::CrossPromo
