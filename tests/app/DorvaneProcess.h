#pragma once
// The real dorvane binary, started the way a user or a script host starts it, with every folder
// it writes to inside the test's own folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FileIo.h"
#include "support/TempFolder.h"

#ifndef DORVANE_BINARY
#error "the end-to-end tests run the dorvane binary"
#endif

extern char** environ;

namespace EndToEnd {

namespace fs = std::filesystem;

// Unless a test writes its own settings: no connectivity probe (it would go out to the internet),
// no ad fills and no no-connection pop-up, so nothing covers the editor.
inline constexpr const char* kQuietAds = R"({"ads.probeUrl": "", "adSandbox.fillRate": 0, "internetReachability": "online",
                                                "consentSandbox.status": "notRequired"})";

// One start of the binary in the folder `work`, which holds its settings file, data, gallery and
// external-storage folders, HOME and XDG folders; stdout and stderr go to work/out.txt and
// work/err.txt.
class DorvaneProcess {
public:
    DorvaneProcess(const fs::path& work, const std::vector<std::string>& extraArguments) : work(work) {
        fs::create_directories(work);
        if (!fs::exists(work / "settings.json")) WriteText(work / "settings.json", kQuietAds);
        std::vector<std::string> arguments = {DORVANE_BINARY,
                                              "--settings",
                                              (work / "settings.json").string(),
                                              "--data-dir",
                                              (work / "data").string(),
                                              "--gallery-dir",
                                              (work / "gallery").string(),
                                              "--external-storage",
                                              (work / "external").string(),
                                              "--start-scene",
                                              "1"};
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());

        std::vector<std::string> environment = {
            "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "HOME=" + (work / "home").string(),
            "XDG_DATA_HOME=" + (work / "xdg-data").string(), "XDG_CONFIG_HOME=" + (work / "xdg-config").string()};
        for (char** entry = environ; *entry; ++entry) {
            std::string variable = *entry;
            std::string name = variable.substr(0, variable.find('='));
            if (name != "SDL_VIDEODRIVER" && name != "SDL_AUDIODRIVER" && name != "HOME" && name != "XDG_DATA_HOME" &&
                name != "XDG_CONFIG_HOME" && name != "DISPLAY" && name != "WAYLAND_DISPLAY")
                environment.push_back(variable);
        }

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Run in `work`, so a script's relative file names land there.
        posix_spawn_file_actions_addchdir_np(&files, work.c_str());
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (work / "out.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (work / "err.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv = Pointers(arguments);
        std::vector<char*> envp = Pointers(environment);
        int spawned = posix_spawn(&pid, DORVANE_BINARY, &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        EXPECT_EQ(spawned, 0) << "cannot start " << DORVANE_BINARY;
        if (spawned != 0) pid = -1;
    }
    ~DorvaneProcess() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    DorvaneProcess(const DorvaneProcess&) = delete;
    DorvaneProcess& operator=(const DorvaneProcess&) = delete;

    // The exit code; -1 when it did not end in time (it is then killed) or ended by a signal.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (pid > 0) {
            int status = 0;
            pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "dorvane did not end within " << limit.count() << " s";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

    // SIGKILL, as a crash or a power cut would end it; false if it had already ended.
    bool Kill() {
        if (pid <= 0) return false;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Until stderr shows the text (a log line); false when the process ended or time ran out first.
    bool WaitForOutput(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60)) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (Stderr().find(text) == std::string::npos) {
            if (pid <= 0 || std::chrono::steady_clock::now() > end) return false;
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return Stderr().find(text) != std::string::npos;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::string Stdout() const { return TempFolder::ReadAll(work / "out.txt"); }
    std::string Stderr() const { return TempFolder::ReadAll(work / "err.txt"); }

private:
    static std::vector<char*> Pointers(std::vector<std::string>& strings) {
        std::vector<char*> pointers;
        for (std::string& s : strings) pointers.push_back(s.data());
        pointers.push_back(nullptr);
        return pointers;
    }
    static void WriteText(const fs::path& file, const std::string& content) {
        ASSERT_TRUE(Engine::WriteFileAtomic(file, content).ok()) << file;
    }

    fs::path work;
    pid_t pid = -1;
};

// Starts the binary on `script` `runs` times, each ended by SIGKILL a moment after the editor
// scene has loaded, the moments drawn from [minMs, maxMs] with a fixed seed; `afterKill` looks at
// what each run left in `work`. Stops at the first fatal failure (call it in
// ASSERT_NO_FATAL_FAILURE).
inline void KillAtMoments(const fs::path& work, const fs::path& script, unsigned seed, int minMs, int maxMs, int runs,
                          const std::function<void()>& afterKill) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(minMs, maxMs);
    for (int run = 0; run < runs; ++run) {
        int delay = delayMs(random);
        SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(delay) + " ms");
        {
            DorvaneProcess process(work, {"--headless", "--script", script.string()});
            // Counted from the scene's start, so a slow start-up (a sanitizer build) does not eat the delay.
            ASSERT_TRUE(process.WaitForOutput("Scene loaded: Editor")) << process.Stderr();
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            ASSERT_TRUE(process.Kill()) << "dorvane ended before the kill:\n" << process.Stderr();
        }
        afterKill();
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace EndToEnd
