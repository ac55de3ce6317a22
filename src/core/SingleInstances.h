#pragma once
// The single instances of a runtime's scene: the first of each class to come to life stays
// registered until it is destroyed, and everyone in the runtime reaches it through its class's
// Instance(runtime).

#include "engine/core/Service.h"
#include "engine/core/WeakRef.h"

class CapeController;
class ToastManager;
class ThemeManager;
class Review;
namespace Main::Controller {
class UndoRedoController;
class RatingController;
}  // namespace Main::Controller
namespace KorvelSdk {
class KorvelSdkManager;
class KorvelAd;
class AdmobManager;
}  // namespace KorvelSdk

namespace Main {

class SingleInstances : public Engine::Service {
public:
    explicit SingleInstances(Engine::Runtime&) {}

    Engine::WeakRef<CapeController> capeController;
    Engine::WeakRef<Controller::UndoRedoController> undoRedo;
    Engine::WeakRef<Controller::RatingController> ratingController;
    Engine::WeakRef<ToastManager> toastManager;
    Engine::WeakRef<ThemeManager> themeManager;
    Engine::WeakRef<Review> review;
    Engine::WeakRef<KorvelSdk::KorvelSdkManager> sdkManager;
    Engine::WeakRef<KorvelSdk::KorvelAd> korvelAd;
    Engine::WeakRef<KorvelSdk::AdmobManager> admobManager;

    // Registers `candidate` in `slot` unless a live instance holds it already.
    template <typename T>
    static void Claim(Engine::WeakRef<T>& slot, T* candidate) {
        if (!slot) slot = candidate;
    }
};

}  // namespace Main
