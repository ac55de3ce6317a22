/*
 * Runs the HTTP client against local servers and checks answers, failures, limits and the frame in
 * which requests complete. One table of addresses is tried in three ways: by a blocking fetch, by
 * requests driven from the frame loop and by requests on worker threads. In the last two, an
 * operation stays undone until the runtime steps, so the tests start it, step frames until it is
 * done and only then read its result. Further tests cover awaiting tasks, bad addresses, textures
 * and runtimes that end before their requests.
 */
#include "engine/services/HttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "support/LoopbackHttpServer.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;

bool StepUntil(Runtime& runtime, const std::function<bool()>& done, std::chrono::seconds limit = 10s) {
    return StepUntilReal(runtime, 1.0f / 60, done, limit);
}

// Builds 262 bytes: each value from 0 to 255 once, then NULs around the blank line that ends HTTP
// headers. A client that treats the body as a C string or looks for headers in it again would
// return something else. The length 6 is needed because the literal starts with a NUL.
std::string AllByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes + std::string("\0\r\n\r\n\0", 6);
}

HttpRequestOptions WithMaxBytes(std::size_t maxBytes) {
    HttpRequestOptions options;
    options.maxBytes = maxBytes;
    return options;
}
HttpRequestOptions WithTimeout(double seconds) {
    HttpRequestOptions options;
    options.timeoutSeconds = seconds;
    return options;
}
HttpRequestOptions WithFiles() {
    HttpRequestOptions options;
    options.allowFile = true;
    return options;
}

// One address with the answer expected for it. A status of 0 means that no HTTP answer came, which
// also holds for a file read with success, so ok and status are compared separately.
struct Case {
    const char* name;
    std::string url;
    HttpRequestOptions options;
    bool ok;
    long status;
    std::string body;
    std::string error;  // a part of the error text; empty: no error
};

// The same answers whichever way a request is made.
enum class Mode { Fetch, Get, GetInBackground };

class HttpRequests : public ::testing::TestWithParam<Mode> {
protected:
    HttpRequests() {
        server.Route("/text", 200, "hello, loopback\n", "text/plain");
        server.Route("/binary", 200, AllByteValues());
        server.Route("/broken", 500, "it broke", "text/plain");
        server.Route("/slow", 200, "late", "text/plain", 2000);
        // One body of exactly the 1000-byte cap and one a byte longer pin the boundary: 1000 bytes
        // pass, 1001 fail.
        server.Route("/exact", 200, std::string(1000, 'x'));
        server.Route("/big", 200, std::string(1001, 'x'));
        // No length is declared, so the cap of 1000 can only be noticed while the 5000 bytes come
        // in; the small body shows that a missing length alone is no error.
        server.RouteWithoutLength("/streamed", std::string(5000, 'y'));
        server.RouteWithoutLength("/streamed-small", "undeclared");
        server.Redirect("/hop", "/text");
        server.Redirect("/hop-twice", server.Url("/hop"));
        server.Redirect("/loop", "/loop");
        localFile = folder.Write("served.txt", "from disk\n");
        // The case for this route allows files, yet expects a failure: the permission covers the
        // address asked for, not one that a server redirects to.
        server.Redirect("/to-file", "file://" + localFile.string());
    }

    // Builds the table from the running server's addresses and the file's real path. Expected
    // bodies are empty wherever the client gives up by itself, as over a cap or after too many
    // redirects, while a 404 or 500 keeps the body the server sent.
    std::vector<Case> Cases() const {
        std::string file = "file://" + localFile.string();
        std::string missingFile = "file://" + (folder.Path() / "absent.txt").string();
        return {
            {"text", server.Url("/text"), {}, true, 200, "hello, loopback\n", ""},
            {"binary", server.Url("/binary?x=1"), {}, true, 200, AllByteValues(), ""},
            {"not found", server.Url("/missing"), {}, false, 404, "not found", "HTTP 404"},
            {"server error", server.Url("/broken"), {}, false, 500, "it broke", "HTTP 500"},
            {"refused", refusing.Url("/"), {}, false, 0, "", "connect"},
            {"timeout", server.Url("/slow"), WithTimeout(0.3), false, 0, "", "timed out"},
            {"at the cap", server.Url("/exact"), WithMaxBytes(1000), true, 200, std::string(1000, 'x'), ""},
            {"declared over the cap", server.Url("/big"), WithMaxBytes(1000), false, 200, "",
             "response larger than 1000 bytes"},
            {"streamed over the cap", server.Url("/streamed"), WithMaxBytes(1000), false, 200, "",
             "response larger than 1000 bytes"},
            {"streamed", server.Url("/streamed-small"), {}, true, 200, "undeclared", ""},
            {"redirect", server.Url("/hop"), {}, true, 200, "hello, loopback\n", ""},
            {"two redirects", server.Url("/hop-twice"), {}, true, 200, "hello, loopback\n", ""},
            {"endless redirects", server.Url("/loop"), {}, false, 302, "", "redirects"},
            {"redirect to a file", server.Url("/to-file"), WithFiles(), false, 302, "", "file"},
            {"file refused", file, {}, false, 0, "", "refused scheme \"file\""},
            {"file allowed", file, WithFiles(), true, 0, "from disk\n", ""},
            {"file over the cap", file,
             [] {
                 auto options = WithFiles();
                 options.maxBytes = 4;
                 return options;
             }(),
             false, 0, "", "response larger than 4 bytes"},
            {"missing file", missingFile, WithFiles(), false, 0, "", "absent.txt"},
            {"other scheme", "ftp://127.0.0.1/x", {}, false, 0, "", "refused scheme \"ftp\""},
        };
    }

    // Every case requested at once (for the frame-driven kinds, all in flight together).
    std::vector<HttpResponse> RunAll(const std::vector<Case>& cases) {
        std::vector<HttpResponse> responses;
        if (GetParam() == Mode::Fetch) {
            for (const Case& c : cases) responses.push_back(HttpClient::Fetch(c.url, c.options));
            return responses;
        }
        auto& client = runtime.GetService<HttpClient>();
        std::vector<AsyncOperation<HttpResponse>> operations;
        for (const Case& c : cases) {
            operations.push_back(GetParam() == Mode::Get ? client.Get(c.url, c.options)
                                                         : client.GetInBackground(c.url, c.options));
        }
        for (const auto& operation : operations) EXPECT_FALSE(operation.isDone()) << "completes in a later frame";
        if (GetParam() == Mode::Get) {
            EXPECT_EQ(client.requestsInFlight(), cases.size());
        }
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // this method returns one.
        EXPECT_TRUE(StepUntil(runtime, [&] {
            return std::ranges::all_of(operations, [](const auto& operation) { return operation.isDone(); });
        }));
        for (const auto& operation : operations) {
            responses.push_back(operation.isDone() ? operation.result() : HttpResponse{});
        }
        EXPECT_EQ(client.requestsInFlight(), 0u);
        return responses;
    }

    // Members are built in this order and destroyed in reverse: the folder exists before the
    // constructor writes into it, and the runtime with its client ends before the servers it talks
    // to.
    TempFolder folder;
    std::filesystem::path localFile;
    LoopbackHttpServer server;
    RefusingPort refusing;
    Runtime runtime;
};

TEST_P(HttpRequests, AnswerEveryKindOfAddress) {
    std::vector<Case> cases = Cases();
    std::vector<HttpResponse> responses = RunAll(cases);
    ASSERT_EQ(responses.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const HttpResponse& response = responses[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(response.ok, c.ok) << response.error;
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        if (c.error.empty()) {
            EXPECT_EQ(response.error, "");
        } else {
            EXPECT_NE(response.error.find(c.error), std::string::npos) << response.error;
        }
    }
    // Hits are counted by path alone: the request carried ?x=1.
    EXPECT_EQ(server.Hits("/binary"), 1);
    EXPECT_EQ(server.Hits("/text"), 3) << "once directly, once per redirect chain";
    EXPECT_EQ(server.Hits("/loop"), 6) << "the first request and five redirects";
}

// The names become part of the test names, where gtest allows only letters, digits and
// underscores. The default branch covers the last mode and gives each path a return value.
INSTANTIATE_TEST_SUITE_P(HttpClient, HttpRequests, ::testing::Values(Mode::Fetch, Mode::Get, Mode::GetInBackground),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Mode::Fetch:
                                     return "Fetch";
                                 case Mode::Get:
                                     return "Get";
                                 default:
                                     return "GetInBackground";
                             }
                         });

// Awaits one request and notes the frame and the thread it resumed on.
class Awaiter : public Component {
public:
    int64_t resumedFrame = -1;
    std::thread::id resumedOn;
    HttpResponse response;

    // Takes the operation by value, so the coroutine holds its own handle while suspended. The
    // test watches another copy, which reports the same completion.
    Task<> Await(AsyncOperation<HttpResponse> operation) {
        response = co_await operation;
        resumedFrame = time().frameCount;
        resumedOn = std::this_thread::get_id();
    }
};

TEST(HttpClient, AwaitingTaskResumesInTheFrameTheRequestCompletes) {
    LoopbackHttpServer server;
    server.Route("/a", 200, "alpha");
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "in background" : "frame driven");
        Runtime runtime;
        auto& client = runtime.GetService<HttpClient>();
        auto& awaiter = runtime.CreateObject("awaiter").AddComponent<Awaiter>();
        auto operation = background ? client.GetInBackground(server.Url("/a")) : client.Get(server.Url("/a"));
        TaskHandle task = awaiter.StartTask(awaiter.Await(operation));
        int64_t completedFrame = -1;
        ASSERT_TRUE(StepUntil(runtime, [&] {
            if (operation.isDone() && completedFrame < 0) completedFrame = runtime.time().frameCount;
            return operation.isDone();
        }));
        EXPECT_EQ(awaiter.resumedFrame, completedFrame);
        // Also holds in the background round: the worker does the transfer, but the task continues
        // on the thread that steps the runtime.
        EXPECT_EQ(awaiter.resumedOn, std::this_thread::get_id());
        EXPECT_EQ(awaiter.response.body, "alpha");
        EXPECT_TRUE(task.done());
    }
}

TEST(HttpClient, BackgroundRequestRunsWithoutFramesButCompletesOnlyWhenTheQueueDrains) {
    LoopbackHttpServer server;
    server.Route("/a", 200, "alpha");
    Runtime runtime;
    auto operation = runtime.GetService<HttpClient>().GetInBackground(server.Url("/a"));
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // No frame is stepped here; an item in the main thread's queue is the sign that the worker has
    // finished.
    while (runtime.mainThread().Empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(runtime.mainThread().Empty()) << "the worker never handed its answer back";
    EXPECT_EQ(server.Hits("/a"), 1);
    // Gives the operation time in which it could complete by mistake; with the answer queued but
    // no step taken, it must stay undone.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(operation.isDone());
    runtime.Step(1.0f / 60);
    ASSERT_TRUE(operation.isDone());
    EXPECT_TRUE(operation.result().ok);
    EXPECT_EQ(operation.result().body, "alpha");
}

TEST(HttpClient, AddressesRefusedOutrightCompleteAtTheNextFrame) {
    Runtime runtime;
    auto& client = runtime.GetService<HttpClient>();
    auto file = client.Get("file:///etc/hostname");
    auto other = client.Get("gopher://127.0.0.1/");
    EXPECT_FALSE(file.isDone());
    EXPECT_FALSE(other.isDone());
    EXPECT_EQ(client.requestsInFlight(), 2u);
    // One step is enough, since a refused scheme involves no connection; other requests need an
    // open number of frames.
    runtime.Step(1.0f / 60);
    ASSERT_TRUE(file.isDone());
    ASSERT_TRUE(other.isDone());
    EXPECT_FALSE(file.result().ok);
    EXPECT_NE(file.result().error.find("\"file\""), std::string::npos) << file.result().error;
    EXPECT_NE(other.result().error.find("\"gopher\""), std::string::npos) << other.result().error;
    EXPECT_EQ(client.requestsInFlight(), 0u);
}

TEST(HttpClient, MalformedAddressFailsInALaterFrame) {
    Runtime runtime;
    auto& client = runtime.GetService<HttpClient>();
    // http is an accepted scheme, so this is not the refusal tested above: the address itself has
    // to fail, and the number of frames until then is left open.
    auto operation = client.Get("http://[not an address/");
    EXPECT_FALSE(operation.isDone());
    ASSERT_TRUE(StepUntil(runtime, [&] { return operation.isDone(); }));
    EXPECT_FALSE(operation.result().ok);
    EXPECT_NE(operation.result().error, "");
}

TEST(HttpClient, PendingRequestsAreDroppedWithTheClient) {
    LoopbackHttpServer server;
    server.Route("/slow", 200, "late", "text/plain", 2000);
    AsyncOperation<HttpResponse> operation;
    {
        Runtime runtime;
        operation = runtime.GetService<HttpClient>().Get(server.Url("/slow"));
        // Waits until the server has the request, so the runtime ends with a transfer really under
        // way; the 2000 ms delay keeps the answer from arriving first.
        ASSERT_TRUE(StepUntil(runtime, [&] { return server.Hits("/slow") == 1; }));
        EXPECT_EQ(runtime.GetService<HttpClient>().requestsInFlight(), 1u);
    }
    EXPECT_FALSE(operation.isDone());
}

TEST(HttpClient, GetTextureDecodesPicturesAndReportsWhatIsNot) {
    // Every pixel differs in colour, and alpha runs 255, 254, 253 along a row, so swapped rows or
    // lost alpha change the data.
    Texture original(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            original.SetPixel32(x, y, Color32{uint8_t(x * 80), uint8_t(y * 200), 7, uint8_t(255 - x)});
    }
    auto png = original.EncodeToPNG();
    ASSERT_TRUE(png.ok());

    LoopbackHttpServer server;
    server.Route("/cape.png", 200, std::string(png->begin(), png->end()), "image/png");
    // Neither the content type nor the first four bytes, which match a PNG's, make this a picture:
    // the data has to decode.
    server.Route("/garbage.png", 200, "\x89PNG but not really", "image/png");
    struct {
        const char* path;
        const char* error;  // empty: decodes to `original`
    } cases[] = {{"/cape.png?v=2", ""}, {"/garbage.png", "not a picture"}, {"/missing.png", "HTTP 404"}};

    Runtime runtime;
    auto& client = runtime.GetService<HttpClient>();
    std::vector<AsyncOperation<Result<std::shared_ptr<Texture>>>> operations;
    for (const auto& c : cases) operations.push_back(client.GetTexture(server.Url(c.path)));
    ASSERT_TRUE(StepUntil(runtime, [&] {
        return std::ranges::all_of(operations, [](const auto& operation) { return operation.isDone(); });
    }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        const auto& result = operations[i].result();
        if (*cases[i].error == '\0') {
            ASSERT_TRUE(result.ok()) << result.error().message;
            const Texture& texture = **result;
            EXPECT_EQ(texture.width(), 3);
            EXPECT_EQ(texture.height(), 2);
            EXPECT_EQ(texture.data(), original.data());
            // The name comes from /cape.png?v=2 without folder, extension or query.
            EXPECT_EQ(texture.name, "cape");
        } else {
            ASSERT_FALSE(result.ok());
            EXPECT_NE(result.error().message.find(cases[i].error), std::string::npos) << result.error().message;
        }
    }
}

}  // namespace
}  // namespace Engine

// A runtime that ends while a worker's request waits on a slow server stops that request and
// waits for its thread: no thread is left running past the client (it would still run as the
// process exits). The answer would take a minute; the end must not wait for it.
TEST(HttpClientWorkers, EndingTheClientStopsAndJoinsItsWorkers) {
    LoopbackHttpServer server;
    server.Route("/slow", 200, "late", "text/plain", 60000);
    // Linux lists one entry per thread of the process in this folder, so the distance is the
    // number of threads now alive.
    auto threads = [] {
        auto tasks = std::filesystem::directory_iterator("/proc/self/task");
        return std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks));
    };
    Engine::AsyncOperation<Engine::HttpResponse> fetch;
    std::ptrdiff_t during = 0;
    auto started = std::chrono::steady_clock::now();
    {
        Engine::Runtime runtime;
        Engine::HttpRequestOptions options;
        // Longer than the server's 60-second delay, so a timeout cannot be what ends the request.
        options.timeoutSeconds = 120;
        fetch = runtime.GetService<Engine::HttpClient>().GetInBackground(server.Url("/slow"), options);
        while (server.Hits("/slow") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        during = threads();  // with the worker, and the server's thread that holds the answer back
    }
    // One thread fewer: the worker is joined, while the server's thread still holds the answer
    // back and is counted in both numbers.
    EXPECT_EQ(threads(), during - 1) << "a worker outlived its client";
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30)) << "the end waited for the answer";
    EXPECT_FALSE(fetch.isDone()) << "nothing completes once the runtime is gone";
}
