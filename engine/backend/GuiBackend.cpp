#include "engine/backend/GuiBackend.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include <SDL.h>
#include <epoxy/gl.h>

#ifdef __linux__
#include <dlfcn.h>
#include <link.h>

#include <string_view>
#endif

#include "engine/core/Log.h"
#include "engine/gfx/CameraCapture.h"
#include "engine/input/Input.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FolderOpener.h"
#include "engine/platform/DroppedFiles.h"
#include "engine/platform/ShareSheet.h"
#include "engine/sandbox/AppStateNotifier.h"

namespace Engine {

namespace {

// Mesa frees its driver's one-time state only when the process ends, but SDL's video shutdown
// unloads the driver before that, leaving the state unreachable (leak checkers then report it on
// every run). Keeping the loaded drivers until exit costs nothing and avoids both.
void KeepGlDriversLoaded() {
#ifdef __linux__
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

// Hands an address to the desktop; `verb` says what failed ("cannot <verb> <url>: ...").
auto DesktopOpener(const char* verb) {
    return [verb](const std::string& url) -> Result<void> {
        if (SDL_OpenURL(url.c_str()) != 0)
            return MakeError(std::string("cannot ") + verb + " " + url + ": " + SDL_GetError());
        return {};
    };
}

// The desktop's browser, file manager and clipboard, for the browser, folder, clipboard and
// share-sheet services.
void InstallDesktopServices(Runtime& runtime) {
    // An opener or clipboard the app or a test set is kept.
    auto& browser = runtime.GetService<Browser>();
    if (!browser.hasOpener()) browser.SetOpener(DesktopOpener("open"));
    auto& folders = runtime.GetService<FolderOpener>();
    if (!folders.hasOpener()) folders.SetOpener(DesktopOpener("show"));
    auto& clipboard = runtime.GetService<Clipboard>();
    if (!clipboard.hasStore()) {
        struct SdlClipboard : Clipboard::Store {
            std::string GetText() override {
                char* text = SDL_GetClipboardText();
                std::string copy = text ? text : "";
                SDL_free(text);
                return copy;
            }
            bool SetText(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }
        };
        clipboard.SetStore(std::make_unique<SdlClipboard>());
    }
    auto& share = runtime.GetService<ShareSheet>();
    if (!share.hasClipboard()) {
        share.SetClipboard([&clipboard](const std::string& text) { return clipboard.SetText(text); });
    }
}

}  // namespace

Result<std::unique_ptr<GuiBackend>> GuiBackend::Create(const BackendOptions& options) {
    std::unique_ptr<GuiBackend> backend(new GuiBackend());
    Failure failure{Stage::Video, {}};
    if (backend->Open(options, failure)) return backend;
    backend->Close();
    // No display to open a window on: draw the same frames offscreen, unless the user chose a
    // driver, whose failure is theirs to see.
    bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (failure.stage == Stage::Context || driverChosen) return failure.error;
    Log::Info("no display: drawing offscreen");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (backend->Open(options, failure)) return backend;
    backend->Close();
    return failure.error;
}

bool GuiBackend::Open(const BackendOptions& options, Failure& failure) {
    auto fail = [&](Stage stage, std::string what) {
        failure = {stage, MakeError(std::move(what) + ": " + SDL_GetError())};
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(Stage::Video, "SDL video");
    videoStarted = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    if (!window) return fail(Stage::Window, "SDL window");

    context = SDL_GL_CreateContext(window);
    if (!context) return fail(Stage::Context, "OpenGL 3.3 core context");
    if (SDL_GL_MakeCurrent(window, context) != 0) return fail(Stage::Context, "OpenGL context");
    KeepGlDriversLoaded();
    if (epoxy_gl_version() < 33) {
        failure = {Stage::Context,
                   MakeError("OpenGL 3.3 needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                             std::to_string(epoxy_gl_version() % 10))};
        return false;
    }
    // Without vsync the frame loop paces itself; not getting it is no error.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
        Log::Info("no vsync: {}", SDL_GetError());
        swapWaits = false;
    } else {
        swapWaits = options.vsync;
    }
    paceFrames = options.vsync;

    auto renderer = GlRenderer::Create();
    if (!renderer) {
        failure = {Stage::Context, renderer.error()};
        return false;
    }
    gl = std::move(*renderer);

    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_StartTextInput();
    textInput = true;
    Log::Info("window {}x{} on {} ({}, {})", options.width, options.height, videoDriver(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

void GuiBackend::Close() {
    if (gl) {
        MakeCurrent();
        fences.Reset();
        gl.reset();
    }
    if (textInput) {
        SDL_StopTextInput();
        textInput = false;
    }
    if (context) {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
        // The last SDL user also ends what SDL keeps for the whole process (its D-Bus connections).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

GuiBackend::~GuiBackend() { Close(); }

std::string GuiBackend::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

glm::ivec2 GuiBackend::drawableSize() const {
    glm::ivec2 size{0};
    if (window) SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

void GuiBackend::MakeCurrent() {
    // Another backend's window may have drawn last.
    if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
}

void GuiBackend::UpdateScreen(Runtime& runtime) {
    glm::ivec2 drawable = drawableSize();
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    float scale = windowWidth > 0 ? float(drawable.x) / float(windowWidth) : 1.0f;
    runtime.screen() = Screen{drawable.x, drawable.y, scale};
    translator.SetScreen(drawable.y, scale);
}

void GuiBackend::OnAttach(Runtime& runtime) {
    InstallDesktopServices(runtime);
    // The backend outlives the runtime's use of it (see Backend::Attach).
    runtime.GetService<CameraCapture>().SetRenderer([this, &runtime](const Camera& camera, int width, int height) {
        MakeCurrent();
        return gl->RenderCamera(runtime, camera, width, height);
    });
}

void GuiBackend::PumpEvents(Runtime& runtime) {
    UpdateScreen(runtime);
    // What an earlier frame held back comes first.
    pending = std::move(heldBack);
    heldBack.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        translator.Translate(event, pending);
        if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) SDL_free(event.drop.file);
        if (translator.TakeResized()) UpdateScreen(runtime);
        // Each change as it comes, so that a minimise and restore within one frame still tell
        // the app it went away (an app-open ad may follow).
        if (auto hidden = translator.TakeWindowHidden()) {
            runtime.GetService<Sandbox::AppStateNotifier>().Notify(*hidden ? Sandbox::AppState::Background
                                                                           : Sandbox::AppState::Foreground);
        }
    }
    heldBack = HoldBackQuickReleases(pending);
    Input& input = runtime.GetService<Input>();
    for (InputEvent& translated : pending) input.Push(std::move(translated));
    // A file dropped on the window answers an open file pick.
    DeliverDroppedFiles(runtime, TakeDroppedFiles());
}

void GuiBackend::Render(Runtime& runtime) {
    MakeCurrent();
    frameSize = drawableSize();
    fences.BeginFrame();
    gl->Render(runtime, frameSize.x, frameSize.y);
    frameDrawn = true;
}

Result<DecodedImage> GuiBackend::CaptureFrame() {
    if (!frameDrawn) return MakeError("no frame drawn since the last Present");
    MakeCurrent();
    DecodedImage image;
    image.width = frameSize.x;
    image.height = frameSize.y;
    image.order = RowOrder::TopDown;
    size_t row = size_t(image.width) * 4;
    std::vector<uint8_t> bottomUp(row * size_t(image.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL's first row is the bottom one.
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.rgba.data() + size_t(y) * row, bottomUp.data() + size_t(image.height - 1 - y) * row, row);
    }
    return image;
}

void GuiBackend::Present() {
    MakeCurrent();
    SDL_GL_SwapWindow(window);
    fences.EndFrame();
    frameDrawn = false;
    if (paceFrames) Pace();
}

void GuiBackend::Pace() {
    // A swap that does not wait for the display (no vsync, offscreen, a minimised window) would
    // let the loop spin at full speed; hold it to about 60 frames a second instead.
    constexpr double kFramePeriod = 1.0 / 60;
    bool waited = swapWaits && videoDriver() != "offscreen" &&
                  !(SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
    uint64_t now = SDL_GetPerformanceCounter();
    double frequency = double(SDL_GetPerformanceFrequency());
    if (!waited && lastPresent != 0) {
        double elapsed = double(now - lastPresent) / frequency;
        if (elapsed < kFramePeriod) {
            SDL_Delay(Uint32((kFramePeriod - elapsed) * 1000.0));
            now = SDL_GetPerformanceCounter();
        }
    }
    lastPresent = now;
}

}  // namespace Engine
