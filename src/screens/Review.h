#pragma once
// The store's in-app review sheet, asked for until one review flow has completed without error
// (remembered under "EarlyReviewPopup"); after that, Rate() does nothing. Its first instance
// stays the single one.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/platform/ReviewService.h"

namespace Engine {
class Runtime;
}

class Review : public Engine::Component {
public:
    static Review* Instance(Engine::Runtime& runtime);

    Engine::ReviewService* _reviewManager = nullptr;      // the platform's, taken on first use
    std::optional<Engine::ReviewTicket> _playReviewInfo;  // held between the two platform calls

    // 1 once an in-app review flow has completed without error.
    int EarlyReviewPopup() const;
    void SetEarlyReviewPopup(int value);

    // Starts RequestReview.
    void Rate();
    Engine::Task<> RequestReview();

protected:
    void Awake() override;
};
