#include "engine/platform/TextureRequest.h"

#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/platform/FileIo.h"

namespace Engine {

namespace {
constexpr std::string_view kFileScheme = "file://";
}

TextureResult TextureRequest::Load(const std::string& address) {
    if (!address.starts_with(kFileScheme)) return MakeError("unsupported address: " + address);
    std::filesystem::path path(address.substr(kFileScheme.size()));
    if (!path.is_absolute()) return MakeError("not an absolute file address: " + address);
    auto bytes = ReadFile(path, kMaxFileBytes);
    if (!bytes) return bytes.error();
    auto texture = std::make_shared<Texture>();
    if (auto decoded = texture->LoadImage(*bytes); !decoded) return decoded.error();
    texture->name = path.stem().string();
    return texture;
}

AsyncOperation<TextureResult> TextureRequest::Get(Runtime& runtime, std::string address) {
    AsyncOperation<TextureResult> operation;
    // The task owns the address, since it runs after this call has returned.
    runtime.mainThread().Post([operation, address = std::move(address)] { operation.Complete(Load(address)); });
    return operation;
}

}  // namespace Engine
