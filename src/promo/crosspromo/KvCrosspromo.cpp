/*
 * Draws a random promoted app with a cached video, then one of that app's videos, and plays it
 * into a texture shown by an image. Enabling, or an arriving configuration, leads through
 * CrossPromoDataAarrived, SetUpCrosspromo and LoadVideo to the player, whose prepare, end and
 * error events carry the rest. In box mode an end or an error leads back to LoadCrossPromo for a
 * new draw, while in house mode the object stays until it is closed or has nothing to play. The
 * lists data and failed carry what is known about the videos from one draw to the next.
 */
#include "promo/crosspromo/KvCrosspromo.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Browser.h"
#include "engine/services/Platform.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/ads/KorvelAd.h"
#include "promo/config/CacheFiles.h"
#include "promo/config/KorvelSdkManager.h"
#include "promo/events/KvEventManager.h"

namespace KorvelSdk::CrossPromo {

namespace {

// Both ends of the range are inclusive, so a count of 3 gives 0, 1 or 2. The count must be at
// least 1, as 0 - 1 wraps round to the largest size_t.
int32_t Draw(std::mt19937& engine, size_t count) {
    return int32_t(std::uniform_int_distribution<size_t>(0, count - 1)(engine));
}

}  // namespace

void KvCrosspromo::Awake() {
    // Wired before the first OnEnable, which already sets up a video.
    if (!_renderTexture) _renderTexture = std::make_shared<Engine::Texture>();
    _renderTexture->filterMode = Engine::FilterMode::Bilinear;
    if (_videoContent) _videoContent->sprite = Engine::Sprite::Whole(_renderTexture);
    if (!_videoPlayer) {
        Engine::Log::Error("KvCrosspromo {} has no video player", gameObject().name);
        return;
    }
    _videoPlayer->targetTexture = _renderTexture;
    // Playback waits for OnVideoPrepared, which clears the old picture before it calls Play.
    _videoPlayer->playOnPrepare = false;
    _videoPlayer->sendFrameReadyEvents = true;
    _videoPlayer->errorReceived.Add(
        [this](Engine::VideoPlayer& source, const std::string& message) { OnErrorReceived(source, message); });
    _videoPlayer->prepareCompleted.Add([this](Engine::VideoPlayer& source) { OnVideoPrepared(source); });
    _videoPlayer->loopPointReached.Add([this](Engine::VideoPlayer& source) { EndReached(source); });
}

void KvCrosspromo::OnEnable() {
    // The box stays hidden until LoadVideo has found something to play.
    if (!isAppOpen && KvParent) KvParent->SetActive(false);
    // The handler captures this, so its id is kept for OnDisable to remove it; the subscription
    // lasts only while the component is enabled.
    dataHandler = KorvelSdkManager::OnDataArrive(runtime()).Add([this] { CrossPromoDataAarrived(); });
    Engine::Log::Error("on enable called");
    LoadCrossPromo();
}

void KvCrosspromo::Start() {}

void KvCrosspromo::OnDisable() { KorvelSdkManager::OnDataArrive(runtime()).Remove(dataHandler); }

void KvCrosspromo::OnDestroy() {
    if (_containerButton) _containerButton->onClick.RemoveAllListeners();
    if (_playButton) _playButton->onClick.RemoveAllListeners();
}

void KvCrosspromo::LoadCrossPromo() {
    const KorvelSdkManager* manager = KorvelSdkManager::Instance(runtime());
    // Covers a configuration that arrived before this component was enabled and subscribed.
    if (manager && manager->isCrossPromoDataArrived) CrossPromoDataAarrived();
    // The call above may already have removed the house object for want of a video, so removed is
    // tested before the button is wired.
    if (!isAppOpen || removed || !Closebtn) return;
    if (auto* close = Closebtn->GetComponent<Engine::Button>()) {
        close->onClick.RemoveAllListeners();
        close->onClick.AddListener([this] {
            if (KorvelAd* ads = KorvelAd::Instance(runtime())) ads->OnCloseKvIntrestitial();
        });
        // The false is there because the listener above has already told KorvelAd of the close;
        // the flow must not be ended a second time.
        close->onClick.AddListener([this] { RemoveHouse(false); });
    }
    // LoadVideo may have started the 3 second wait just above; its task shows the button again.
    Closebtn->SetActive(false);
    if (!videoSetUp) StartTask(GiveUpWaitingForData());
}

void KvCrosspromo::CrossPromoDataAarrived() {
    const KorvelSdkManager* manager = KorvelSdkManager::Instance(runtime());
    const int32_t index = GiveMeCrossPromoVideoIndex();
    // The position was drawn from the list in KorvelSdkManager::Record but is used on
    // crossPromoAssetsRoot, so it is checked against the size of the latter. A draw of -1 means
    // that no app has a cached video yet.
    if (!manager || index < 0 || size_t(index) >= manager->crossPromoAssetsRoot.data.size()) {
        Engine::Log::Info("No video Prepared");
        NothingToShow();
        return;
    }
    // This is a copy, so a tap or a video draw keeps working on the same app if the manager's list
    // changes later.
    _currentCrossPromoAsset = manager->crossPromoAssetsRoot.data[size_t(index)];
    SetUpCrosspromo();
}

int32_t KvCrosspromo::GiveMeCrossPromoVideoIndex() {
    Engine::Log::Info("GiveMeCrossPromoVideoIndex");
    const auto& apps = KorvelSdkManager::Record(runtime()).data;
    for (size_t app = 0; app < apps.size(); ++app) {
        for (const URLClass& video : apps[app].appvideourl) {
            // An app enters the list once, however many cached videos it has, so each app has the
            // same chance. With three cached videos in app 0 and one in app 2, data becomes {0,
            // 2}.
            if (video.isDownloaded && std::find(data.begin(), data.end(), int32_t(app)) == data.end()) {
                data.push_back(int32_t(app));
            }
        }
    }
    Engine::Log::Info("GiveMeCrossPromoVideoIndex ======= {}", data.size());
    if (data.empty()) return -1;
    // Apps whose every cached video failed to play are left out while others remain.
    std::vector<int32_t> candidates;
    for (int32_t app : data) {
        // A position past the end of the present list has no videos to look at and is passed on;
        // the caller's range check deals with it.
        if (size_t(app) >= apps.size() || failed.empty()) {
            candidates.push_back(app);
            continue;
        }
        const auto& videos = apps[size_t(app)].appvideourl;
        for (size_t i = 0; i < videos.size(); ++i) {
            if (videos[i].isDownloaded && !failed.contains(CachePathOf(apps[size_t(app)], i))) {
                candidates.push_back(app);
                break;
            }
        }
    }
    // When every app has failed, the draw still returns one of them, but
    // GiveMeCrossPromoVideoURLIndex then finds no usable file and LoadVideo ends in NothingToShow.
    if (candidates.empty()) candidates = data;
    CurrentVideoIndex =
        candidates.size() >= 2 ? candidates[size_t(Draw(randomEngine, candidates.size()))] : candidates.front();
    return CurrentVideoIndex;
}

int32_t KvCrosspromo::GiveMeCrossPromoVideoURLIndex() {
    if (!_currentCrossPromoAsset) return -1;
    std::vector<int32_t> cached;
    const auto& videos = _currentCrossPromoAsset->appvideourl;
    for (size_t i = 0; i < videos.size(); ++i) {
        if (videos[i].isDownloaded && !failed.contains(CachePathOf(*_currentCrossPromoAsset, i))) {
            cached.push_back(int32_t(i));
        }
    }
    // An app without a cached video has nothing to draw from.
    if (cached.empty()) return -1;
    // The draw picks a slot in cached, and the slot holds the position in appvideourl. With
    // entries 1 and 3 usable, cached is {1, 3} and slot 1 returns 3.
    return cached[size_t(Draw(randomEngine, cached.size()))];
}

void KvCrosspromo::SetUpCrosspromo() {
    Engine::Log::Error("SetUpCrosspromo");
    for (Engine::Button* button : {_containerButton, _playButton}) {
        if (!button) continue;
        // The setup runs again for each new video, so the old listener goes first; otherwise one
        // tap would open the store page several times.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnClickEvent(); });
    }
    if (!_renderTexture) _renderTexture = std::make_shared<Engine::Texture>();
    LoadVideo();
}

void KvCrosspromo::LoadVideo() {
    const int32_t entry = GiveMeCrossPromoVideoURLIndex();
    if (entry < 0 || !_videoPlayer) {
        Engine::Log::Info("No video Prepared");
        NothingToShow();
        return;
    }
    const KvCrossPromoAsset& app = *_currentCrossPromoAsset;
    currentPath = CachePathOf(app, size_t(entry));
    if (currentPath.empty()) {
        NothingToShow();
        return;
    }
    Engine::Log::Info("Load video{}", currentPath);
    _videoPlayer->url = currentPath;
    if (_gameName) _gameName->text = app.appname;
    if (_container) _container->SetActive(true);
    if (KvParent) KvParent->SetActive(true);
    // A video has been found, so the repeated search started by NothingToShow can stop.
    CancelInvoke("LookForVideo");
    _videoPlayer->Prepare();
    // GiveUpWaitingForData reads this flag after its wait and then leaves the object alone.
    videoSetUp = true;
    if (isAppOpen) StartTask(ShowCloseButtonLater());
}

std::string KvCrosspromo::CachePathOf(const KvCrossPromoAsset& app, size_t entry) const {
    // The parts are joined without a separator: app "Pixel" with video "one" gives "Pixelone.mp4".
    const std::string name = app.appname + app.appvideourl[entry].name + ".mp4";
    auto path = CacheFilePath(runtime().GetService<Engine::Platform>().persistentDataPath(), name);
    if (!path) {
        Engine::Log::Error("refused cache file name: {} ({})", name, path.error().message);
        return {};
    }
    return path->string();
}

Engine::Task<> KvCrosspromo::ShowCloseButtonLater() {
    co_await Engine::WaitSeconds(3.0);
    if (Closebtn) Closebtn->SetActive(true);
}

Engine::Task<> KvCrosspromo::GiveUpWaitingForData() {
    co_await Engine::WaitSeconds(dataWaitSeconds);
    // Either may have changed during the wait: a video was set up, or the object was already
    // removed.
    if (videoSetUp || removed) co_return;
    Engine::Log::Error("KvIntrestitial: no promotion video after {} s; it closes", dataWaitSeconds);
    RemoveHouse(true);
}

void KvCrosspromo::OnVideoPrepared(Engine::VideoPlayer& source) {
    Engine::Log::Error("Video Prepared");
    CleanTexture();
    source.Play();
    if (_videoContent) {
        _videoContent->sprite = Engine::Sprite::Whole(_renderTexture);
        _videoContent->color = Engine::Color::White();
        _videoContent->gameObject().SetActive(true);
    }
}

void KvCrosspromo::EndReached(Engine::VideoPlayer&) {
    // House mode draws no second video; its screen waits for the close button.
    if (!isAppOpen) LoadCrossPromo();
}

void KvCrosspromo::OnErrorReceived(Engine::VideoPlayer&, const std::string& message) {
    StartTask(PlayNextVideo());
    Engine::Log::Error("Error recieved {}", message);
    // A damaged cache file would fail the same way again: the box moves on to another video
    // instead of showing a black frame until the end of the run.
    failed.insert(currentPath);
    // This has to follow the insert: the new draw must already leave out the failed file, and
    // LoadVideo overwrites currentPath.
    if (!isAppOpen) LoadCrossPromo();
}

// Waits until DidLoad is set and the component is enabled, then one more frame, before it calls
// Play. Nothing in this class sets DidLoad, so the task sleeps for as long as the authored value
// is false.
Engine::Task<> KvCrosspromo::PlayNextVideo() {
    co_await Engine::WaitUntil([this] { return DidLoad; });
    co_await Engine::WaitUntil([this] { return isActiveAndEnabled(); });
    co_await LoadNextVideo();
    if (isActiveAndEnabled()) Play();
}

Engine::Task<> KvCrosspromo::LoadNextVideo() { co_await Engine::NextFrame(); }

void KvCrosspromo::Play() {
    if (!_videoPlayer || _videoPlayer->url.empty()) return;
    // Only prepares the player, as OnVideoPrepared starts the playback. A player that is already
    // playing or prepared is left as it is, so a video loaded in the meantime is not disturbed.
    if (!_videoPlayer->isPlaying() && !_videoPlayer->isPrepared()) _videoPlayer->Prepare();
}

void KvCrosspromo::CleanTexture() {
    // The previous video's last frame must not flash up before the new one's first.
    if (!_renderTexture) return;
    auto pixels = _renderTexture->MutableData();
    std::fill(pixels.begin(), pixels.end(), uint8_t(0));
    _renderTexture->Apply();
}

void KvCrosspromo::OnClickEvent() {
    if (!_currentCrossPromoAsset) return;
    const KvCrossPromoAsset& app = *_currentCrossPromoAsset;
    // The Aappstoreid field is handed to the browser whole, as the address to open. A failure is
    // only logged, and the press is still reported below.
    if (auto opened = runtime().GetService<Engine::Browser>().OpenUrl(app.Aappstoreid); !opened) {
        Engine::Log::Error("cannot open the store page of {}: {}", app.appname, opened.error().message);
    }
    if (KvEventManager* events = KvEventManager::Instance(runtime())) {
        events->KvOnPressCrossPromoBox(app.appname, "Android");
    }
}

void KvCrosspromo::NothingToShow() {
    if (isAppOpen) {
        RemoveHouse(true);
        return;
    }
    if (KvParent) KvParent->SetActive(false);
    // The videos are cached after the configuration has arrived: look again now and then, so the
    // box comes up on the first run too.
    if (!IsInvoking("LookForVideo")) {
        InvokeRepeating("LookForVideo", recheckSeconds, recheckSeconds, [this] {
            const KorvelSdkManager* manager = KorvelSdkManager::Instance(runtime());
            // The promo is already visible, so there is nothing left to look for.
            if (KvParent && KvParent->activeSelf()) {
                CancelInvoke("LookForVideo");
            } else if (manager && manager->isCrossPromoDataArrived && isActiveAndEnabled()) {
                LoadCrossPromo();
            }
        });
    }
}

void KvCrosspromo::RemoveHouse(bool endFlow) {
    if (removed) return;
    // A close tap and the give-up timer can both lead here; the flag lets only the first remove
    // the object and end the flow.
    removed = true;
    Engine::Transform* parent = transform().parent();
    // The parent goes with all its children; an object without a parent is destroyed itself.
    runtime().Destroy(parent ? parent->gameObject() : gameObject());
    if (!endFlow) return;
    // Nothing was shown: the flow ends as when no ad source can show.
    KorvelAd* ads = KorvelAd::Instance(runtime());
    // The flow is ended only while KorvelAd still counts an interstitial as showing.
    if (ads && ads->isIntrestitiallShowing) ads->EndInterstitialFlow(false);
}

}  // namespace KorvelSdk::CrossPromo
