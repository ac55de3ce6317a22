#pragma once
// The runtime's video players and what they share: the limits put on the files they open and how
// long the main thread may wait for a decoder that is behind.

#include <algorithm>
#include <vector>

#include "engine/core/Service.h"
#include "engine/services/VideoDecoder.h"

namespace Engine {

class Runtime;
class VideoPlayer;

class VideoPlayback : public Service {
public:
    explicit VideoPlayback(Runtime&) {}

    // 0 (the default): the main thread never waits; a frame that is not decoded in time is
    // skipped. Headless runs and tests set a bounded wait, so a stepped clock shows the same
    // frames on every run however busy the machine is.
    double frameWaitSeconds = 0.0;
    VideoLimits limits;

    // Live players, in creation order (the state dump lists them).
    const std::vector<VideoPlayer*>& players() const { return live; }
    void Add(VideoPlayer& player) { live.push_back(&player); }
    void Remove(VideoPlayer& player) { std::erase(live, &player); }

private:
    std::vector<VideoPlayer*> live;
};

}  // namespace Engine
