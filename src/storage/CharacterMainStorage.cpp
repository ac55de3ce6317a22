/*
 * Brings skins to the preview from the gallery or from the player-name service, and sends the
 * shown skin back to the gallery. Both imports end in LoadSkinDirect, and both kinds of download
 * go through Load. Load shares a generation number and a count of live downloads with
 * CancelDownloads, which is how a cancelled request ends without effect. Results reach the user
 * through the skinNotice and exportReported events, not through return values.
 */
#include "storage/CharacterMainStorage.h"

#include <cctype>
#include <filesystem>
#include <optional>

#include "core/RandomSkinController.h"
#include "core/RootController.h"
#include "core/Scene.h"
#include "core/SkinAddress.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FilePicker.h"
#include "engine/platform/ImageLoader.h"
#include "engine/services/GallerySaver.h"
#include "storage/CharacterStorage.h"
#include "storage/SkinDownload.h"

namespace Main::View {

// "Alex \r" becomes "Alex", and a name of white space alone becomes empty. The cast is needed
// because isspace is undefined for negative char values.
std::string CharacterMainStorage::TrimEnd(std::string name) {
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    return name;
}

void CharacterMainStorage::LoadSkinGallery() {
    runtime().GetService<Engine::FilePicker>().Request(
        CharacterStorage::kPickTitle, CharacterStorage::kPickMimeType,
        [self = Engine::WeakRef<CharacterMainStorage>(this)](std::optional<std::filesystem::path> path) {
            // The picker may answer after this object is gone, so the weak reference is tested
            // before anything else.
            if (!self) return;
            Engine::Log::Info("Image path: {}", path ? path->string() : "");
            if (!path || path->empty()) return;
            auto texture = Engine::ImageLoader::LoadImageAtPath(*path, CharacterStorage::kPickMaxSize);
            if (!texture) {
                Engine::Log::Info("Couldn't load texture from {}", path->string());
                return;
            }
            self->LoadSkinDirect(*texture);
        });
}

void CharacterMainStorage::LoadSkinOnine(const std::string& name) {
    Runner().StartTask(Load(SkinAddress(skinServiceUrl, name), false));
}

void CharacterMainStorage::LoadRandomSkinOnine() {
    Controller::RandomSkinController* names = nullptr;
    if (Scene* root = scene(); root && root->controller) names = root->controller->randomSkin;
    // The download still starts with an empty name, so the user gets the usual end or failure
    // notice from Load.
    if (!names) Engine::Log::Error("there are no random player names in this scene");
    std::string name = names ? TrimEnd(names->next()) : "";
    Runner().StartTask(Load(SkinAddress(skinServiceUrl, name), true));
}

// With two downloads waiting, the generation goes from 0 to 1 and the count from 2 to 0. Both
// later see the mismatch and leave before lowering the count, so it cannot drop below zero.
void CharacterMainStorage::CancelDownloads() {
    ++downloadGeneration;
    liveDownloads = 0;
}

Engine::Task<> CharacterMainStorage::Load(std::string url, bool random) {
    int generation = downloadGeneration;
    ++downloadsInFlight;
    ++liveDownloads;
    lastDownloadUrl = url;
    Engine::Log::Info("Random URL:{}", url);
    Engine::HttpResponse response = co_await runtime().GetService<Engine::HttpClient>().Get(url, SkinRequestOptions());
    // Lowered before the generation check, so this counter also covers cancelled requests until
    // they really end.
    --downloadsInFlight;
    if (generation != downloadGeneration) co_return;
    --liveDownloads;
    // An answer that is no picture counts as a failed download: the skin stays.
    auto picture = DecodeSkinAnswer(runtime(), url, response);
    // The waiting dialog goes first, so that an error dialog is not left under it.
    if (liveDownloads == 0) skinNotice.Raise(SkinNotice::DownloadEnded);
    if (!picture) {
        skinNotice.Raise(random ? SkinNotice::RandomDownloadFailed : SkinNotice::NameDownloadFailed);
        co_return;
    }
    LoadSkinDirect(*picture);
}

void CharacterMainStorage::SaveGallery() {
    if (!skin) {
        Engine::Log::Error("there is no skin on the preview to save");
        exportReported.Raise(ExportOutcome::GallerySaveFailed);
        return;
    }
    auto saved = runtime().GetService<Engine::GallerySaver>().SaveImageToGallery(*skin, kGalleryAlbum, kGalleryFile);
    // Raised whether or not the save worked, and ahead of the outcome itself.
    exportReported.Raise(ExportOutcome::RatingOffered);
    if (!saved) {
        Engine::Log::Error("cannot save the skin to the gallery: {}", saved.error().message);
        exportReported.Raise(ExportOutcome::GallerySaveFailed);
        return;
    }
    lastExportedFile = *saved;
    exportReported.Raise(ExportOutcome::GallerySaved);
}

}  // namespace Main::View
