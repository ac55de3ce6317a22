#pragma once
// Plays nothing and remembers what it was asked to play: the output of headless runs and tests.

#include <cstddef>
#include <deque>
#include <string>

#include "engine/services/AudioOutput.h"

namespace Engine {

class SilentOutput : public AudioOutput {
public:
    struct PlayRecord {
        std::string clipName;
        float volume = 0.0f;
    };
    // Only the latest plays are kept, so a long headless run does not grow without bound.
    static constexpr std::size_t kMaxRecords = 256;

    void Play(const std::shared_ptr<AudioClip>& clip, float volume) override;
    std::string_view description() const override { return "silent"; }

    // Every play since construction or Clear, including those no longer recorded.
    std::size_t playCount() const { return count; }
    // Oldest first.
    const std::deque<PlayRecord>& plays() const { return records; }
    void Clear();

private:
    std::deque<PlayRecord> records;
    std::size_t count = 0;
};

}  // namespace Engine
