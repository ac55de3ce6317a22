/*
 * Counts and records each play of a non-null clip, dropping the oldest record once the list is
 * full.
 */
#include "engine/services/SilentOutput.h"

namespace Engine {

void SilentOutput::Play(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!clip) return;
    ++count;
    if (records.size() == kMaxRecords) records.pop_front();
    records.push_back({clip->name(), volume});
}

void SilentOutput::Clear() {
    records.clear();
    count = 0;
}

}  // namespace Engine
