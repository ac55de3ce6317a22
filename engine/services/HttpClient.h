#pragma once
// Web requests through libcurl. GETs return at once with an operation that completes on the main
// thread: ordinary requests are driven by the frame loop (one non-blocking step per frame, many in
// flight at once); a request that must not wait for frames runs on a worker thread of its own and
// hands its answer back through the runtime's main-thread queue.
//
// Only http and https are fetched, with TLS verification on; "file://" (a local file by absolute
// path) is served only when the request allows it, for bundled defaults. Redirects are followed to
// http(s) only. Every transfer has a connect timeout, a total timeout and a response size cap.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Result.h"
#include "engine/core/Service.h"
#include "engine/gfx/Texture.h"

namespace Engine {

class Runtime;

struct HttpRequestOptions {
    double connectTimeoutSeconds = 10.0;
    double timeoutSeconds = 30.0;     // the whole transfer
    std::size_t maxBytes = 8u << 20;  // a larger answer fails with an error text
    bool allowFile = false;           // also serve "file://" addresses
};

struct HttpResponse {
    bool ok = false;    // the transfer completed and the status was 200 to 299
    long status = 0;    // the HTTP status; 0 when no answer came (and for file://)
    std::string body;   // the bytes received, also for an error status; empty when the transfer failed
    std::string error;  // why it failed, for the log; empty when ok
};

class HttpClient : public Service {
public:
    explicit HttpClient(Runtime& runtime);
    ~HttpClient() override;

    // Driven by the frame loop; completes in a later frame (never inside this call). Main thread only.
    AsyncOperation<HttpResponse> Get(std::string url, HttpRequestOptions options = {});
    // On a worker thread; completes on the main thread when the runtime's queue is drained. The
    // client's end stops what is still under way and waits for its threads.
    AsyncOperation<HttpResponse> GetInBackground(std::string url, HttpRequestOptions options = {});
    // A picture: fetched like Get, then decoded with the picture limits (an undecodable answer is
    // an error, never a crash).
    AsyncOperation<Result<std::shared_ptr<Texture>>> GetTexture(std::string url, HttpRequestOptions options = {});

    // Blocking; what both kinds of request run. With `stop`, the transfer ends (as a failure)
    // once *stop turns true.
    static HttpResponse Fetch(const std::string& url, const HttpRequestOptions& options,
                              const std::atomic<bool>* stop = nullptr);

    // Requests made with Get or GetTexture that have not completed yet.
    std::size_t requestsInFlight() const;

    void OnFrameStart() override;

private:
    struct Impl;
    Runtime& runtime;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
