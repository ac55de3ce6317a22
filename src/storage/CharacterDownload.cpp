// The downloads of the character: a player's skin by name or a random player's skin from the
// skin-by-player-name service. The request goes through the app's HTTP client with a size cap
// and timeouts; the answer is decoded with the limits for outside input. Whatever happens, the
// waiting dialog the caller opened is closed when the download ends.

#include <cstdint>
#include <span>

#include "core/RandomSkinController.h"
#include "core/RootController.h"
#include "core/Scene.h"
#include "core/SkinAddress.h"
#include "core/TextureUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/HttpClient.h"
#include "storage/CharacterStorage.h"
#include "storage/SkinDownload.h"

namespace Main::View {

Engine::HttpRequestOptions SkinRequestOptions() {
    Engine::HttpRequestOptions options;
    options.connectTimeoutSeconds = 10.0;
    options.timeoutSeconds = 20.0;
    options.maxBytes = 1u << 20;  // a skin is a few kilobytes
    return options;
}

void CharacterStorage::LoadSkinOnine(const std::string& name) { StartTask(Load(SkinAddress(skinServiceUrl, name), false)); }

void CharacterStorage::LoadRandomSkinOnine() {
    Controller::RandomSkinController* names = nullptr;
    if (Scene* root = scene(); root && root->controller) names = root->controller->randomSkin;
    std::string name = names ? names->next() : "";
    if (!names) Engine::Log::Error("there are no random player names in this scene");
    StartTask(Load(SkinAddress(skinServiceUrl, name), true));
}

void CharacterStorage::CancelDownloads() {
    ++downloadGeneration;
    liveDownloads = 0;
    Engine::Log::Info("downloads cancelled");
}

Engine::Result<std::shared_ptr<Engine::Texture>> DecodeSkinAnswer(Engine::Runtime& runtime, const std::string& url,
                                                                  const Engine::HttpResponse& response) {
    if (!response.ok) {
        Engine::Log::Error("cannot download {}: {}", url, response.error);
        return Engine::MakeError(response.error);
    }
    auto scratch = TextureUtility::LoadBuiltIn(runtime, "Skins/internet_tmp");
    if (!scratch) scratch = std::make_shared<Engine::Texture>();
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(response.body.data()), response.body.size());
    if (auto decoded = scratch->LoadImage(bytes, CharacterStorage::SkinDecodeLimits()); !decoded) {
        Engine::Log::Error("the answer for {} is not a picture: {}", url, decoded.error().message);
        return decoded.error();
    }
    return scratch;
}

Engine::Task<> CharacterStorage::Load(std::string url, bool random) {
    int generation = downloadGeneration;
    ++downloadsInFlight;
    ++liveDownloads;
    lastDownloadUrl = url;
    Engine::Log::Info("downloading {}", url);
    Engine::HttpResponse response = co_await runtime().GetService<Engine::HttpClient>().Get(url, SkinRequestOptions());
    --downloadsInFlight;
    if (generation != downloadGeneration) {
        Engine::Log::Info("cancelled download of {} ended", url);
        co_return;
    }
    --liveDownloads;
    auto skin = DecodeSkinAnswer(runtime(), url, response);
    // The waiting dialog goes first (once no other download waits), so that an error dialog is
    // not left under it.
    if (liveDownloads == 0) skinNotice.Raise(SkinNotice::DownloadEnded);
    if (!skin) {
        skinNotice.Raise(random ? SkinNotice::RandomDownloadFailed : SkinNotice::NameDownloadFailed);
        co_return;
    }
    HandleTexture(*skin);
}

}  // namespace Main::View
