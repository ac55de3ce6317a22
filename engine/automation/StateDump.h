#pragma once
// The engine's part of the state an automation script dumps, for tests that check what the app
// shows without reading pixels. Deterministic: the same state gives the same JSON, with no
// addresses or timestamps of the machine.
//
//   frame     frames stepped so far
//   time      app time in seconds
//   screen    {width, height} in pixels
//   settings  every key of the store, integers as numbers and strings as strings ({} without one)
//   screens   every root canvas that is enabled on an active object, in draw order (bottom first),
//             as {name, sortingOrder, texts}: the text of every enabled Text below it that is
//             visible (active, and not under a disabled nested canvas), depth first
//   camera    the main camera as {position, eulerAngles, fieldOfView}, or null

#include <nlohmann/json.hpp>

namespace Engine {

class Runtime;
class SettingsStore;

nlohmann::json CollectState(Runtime& runtime, const SettingsStore* store);

}  // namespace Engine
