/*
 * Fetches addresses with libcurl in two ways. Get and GetTexture add a transfer to a multi handle
 * that OnFrameStart advances once a frame without blocking; GetInBackground runs the blocking
 * Fetch on a worker thread and posts the answer to the main thread's queue. Both ways share the
 * same address check, the same option setup and the same conversion of curl's outcome into an
 * HttpResponse. Requests refused up front wait in a list and complete at the next frame start, so
 * the caller has its operation before the answer arrives. The destructor stops and joins the
 * workers before it frees what they use.
 */
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {

constexpr long kMaxRedirects = 5;
constexpr const char* kUserAgent = "Dorvane/" DORVANE_VERSION;

using Completion = std::function<void(HttpResponse)>;

// libcurl's global state is set up once per process and never torn down: worker threads may
// still be fetching while the app exits.
void EnsureCurl() {
    static std::once_flag once;
    // Both the constructor and Fetch come through here, as Fetch can run without a client. Threads
    // arriving together wait until the first has finished the setup.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One easy transfer and what its callbacks fill in. Pinned in memory: curl holds pointers into it.
struct Transfer {
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    // Null for transfers on the multi handle; only Fetch sets it.
    const std::atomic<bool>* stop = nullptr;  // set: the transfer ends as soon as it turns true
    char errorText[CURL_ERROR_SIZE] = {};
    Completion done;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // A handle that was added to a multi handle must be removed from it before this runs.
        if (easy) curl_easy_cleanup(easy);
    }
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    // Checked as it arrives: a server may send more than it declared, or declare nothing.
    if (bytes > transfer.maxBytes - transfer.body.size()) {
        transfer.tooLarge = true;
        return 0;  // anything but `bytes` aborts the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // The casts are needed because tolower is undefined for negative char values.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The scheme written before "://", lower case; empty when there is none (curl then guesses one,
// which the protocol list still restricts).
std::string SchemeOf(std::string_view url) {
    std::size_t end = url.find("://");
    if (end == std::string_view::npos || end == 0) return {};
    std::string scheme;
    for (char c : url.substr(0, end)) {
        auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(u));
    }
    return scheme;
}

// Why an address is not fetched at all, or empty when it may be.
std::string Refusal(const std::string& url, const HttpRequestOptions& options) {
    std::string scheme = SchemeOf(url);
    // An address without a scheme passes here; the protocol list set in Configure decides about
    // it.
    if (scheme.empty() || scheme == "http" || scheme == "https") return {};
    if (scheme == "file") {
        if (options.allowFile) return {};
        return "refused scheme \"file\" (local files are not allowed for this request): " + url;
    }
    return "refused scheme \"" + scheme + "\" (only http and https are fetched): " + url;
}

long Milliseconds(double seconds) {
    // Written as a negated comparison so that NaN ends up here along with zero and negative
    // values.
    if (!(seconds > 0.0)) return 0;  // curl: no limit
    // A tiny positive limit must not round to 0, which would drop the limit: 0.0004 s becomes 1
    // ms. The cap keeps the product within what lround can return in a 64-bit long.
    return std::max(1L, std::lround(std::min(seconds, 1e9) * 1000.0));
}

// Ends a worker's transfer once its client is going away (curl calls this several times a second).
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<const Transfer*>(user);
    // A nonzero return makes curl abort the transfer.
    return transfer->stop && transfer->stop->load() ? 1 : 0;
}

// Sets every option of a transfer; false when curl refuses one we rely on for safety.
bool Configure(Transfer& transfer, const std::string& url, const HttpRequestOptions& options) {
    transfer.easy = curl_easy_init();
    if (!transfer.easy) return false;
    transfer.maxBytes = options.maxBytes;
    CURL* e = transfer.easy;
    bool ok = true;
    // Remembers any refusal while the remaining options are still set. When the result is false
    // the caller drops the Transfer, whose destructor frees the handle.
    auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, transfer.errorText));
    set(curl_easy_setopt(e, CURLOPT_URL, url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, options.allowFile ? "http,https,file" : "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds)));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(options.timeoutSeconds)));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, kUserAgent));
    set(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
    // Lets curl give up early when the server declares too large a size; OnBody covers the rest.
    // Zero is left out because curl would read it as no limit.
    if (options.maxBytes > 0) {
        set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes)));
    }
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer));
    set(curl_easy_setopt(e, CURLOPT_PRIVATE, &transfer));
    // curl calls the progress function only with NOPROGRESS turned off, so the two go together.
    if (transfer.stop) {
        set(curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress));
        set(curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer));
        set(curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L));
    }
    return ok;
}

HttpResponse Failure(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

// Call this while the easy handle still exists, as it reads the status and scheme from it. It
// moves the body out of the transfer, so call it once.
HttpResponse Finish(Transfer& transfer, CURLcode code) {
    HttpResponse response;
    // Filled in before the error checks, so a response that failed midway still tells which status
    // the server sent.
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    // Tested before the general error: an abort by OnBody reaches curl as a write error, whose
    // text would hide the real cause.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "response larger than " + std::to_string(transfer.maxBytes) + " bytes";
        return response;
    }
    if (code != CURLE_OK) {
        // A partial body is of no use to anyone.
        response.error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code);
        return response;
    }
    response.body = std::move(transfer.body);
    const char* scheme = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_SCHEME, &scheme);
    bool file = scheme != nullptr && EqualsIgnoringCase(scheme, "file");
    // A local file has no HTTP status, so 0 counts as success for the file scheme alone.
    response.ok = (response.status >= 200 && response.status <= 299) || (file && response.status == 0);
    // The body stays in the response, so a caller can still read the server's error page.
    if (!response.ok) response.error = "HTTP " + std::to_string(response.status);
    return response;
}

// The last path segment without its extension, for naming a texture after its address.
std::string NameFromUrl(std::string_view url) {
    // The query and fragment go first, since they may contain slashes and dots of their own:
    // "/art/Skin7.png?v=1.2" is cut to "/art/Skin7.png" and ends as "Skin7".
    url = url.substr(0, url.find_first_of("?#"));
    if (std::size_t authority = url.find("://"); authority != std::string_view::npos) {
        std::size_t path = url.find('/', authority + 3);
        // An address with nothing after the host gives an empty name, not part of the host name.
        url.remove_prefix(path == std::string_view::npos ? url.size() : path);
    }
    if (std::size_t slash = url.rfind('/'); slash != std::string_view::npos) url.remove_prefix(slash + 1);
    // A leading dot is not taken as the start of an extension, so ".png" stays whole.
    if (std::size_t dot = url.rfind('.'); dot != std::string_view::npos && dot > 0) url = url.substr(0, dot);
    return std::string(url);
}

Result<std::shared_ptr<Texture>> DecodeTexture(const HttpResponse& response, const std::string& url,
                                               const HttpRequestOptions& options) {
    if (!response.ok) return MakeError(response.error);
    DecodeLimits limits;
    // The request can tighten the decoder's own limit but not raise it.
    if (options.maxBytes > 0) limits.maxBytes = std::min(limits.maxBytes, options.maxBytes);
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(response.body.data()), response.body.size());
    auto texture = std::make_shared<Texture>();
    if (auto decoded = texture->LoadImage(bytes, limits); !decoded) {
        return MakeError("not a picture at " + url + ": " + decoded.error().message);
    }
    texture->name = NameFromUrl(url);
    return texture;
}

}  // namespace

struct HttpClient::Impl {
    // A worker thread of GetInBackground. Workers are joined, never left running: one that
    // outlived its runtime would still run as the process exits.
    struct Worker {
        std::thread thread;
        // Held by pointer because the thread keeps its own reference: the Worker itself may move
        // when the vector grows.
        std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    };

    CURLM* multi = nullptr;
    // Atomic because the workers read it while the main thread sets it.
    std::atomic<bool> stopping{false};
    std::vector<Worker> workers;
    // Held by pointer so that each Transfer keeps its address when the vector grows; curl stores
    // that address.
    std::vector<std::unique_ptr<Transfer>> active;
    // Refused before any transfer began; completed at the next frame like everything else.
    std::vector<std::pair<Completion, HttpResponse>> refused;

    // Either queues the transfer or files a failure; done is not called from here. It is moved
    // into the transfer only once curl has accepted the handle, so each failure path can still
    // pass it on.
    void Start(const std::string& url, const HttpRequestOptions& options, Completion done) {
        if (std::string why = Refusal(url, options); !why.empty()) {
            refused.emplace_back(std::move(done), Failure(std::move(why)));
            return;
        }
        auto transfer = std::make_unique<Transfer>();
        if (!multi || !Configure(*transfer, url, options)) {
            refused.emplace_back(std::move(done), Failure("could not set up a transfer for " + url));
            return;
        }
        if (CURLMcode code = curl_multi_add_handle(multi, transfer->easy); code != CURLM_OK) {
            refused.emplace_back(std::move(done), Failure(curl_multi_strerror(code)));
            return;
        }
        transfer->done = std::move(done);
        active.push_back(std::move(transfer));
    }

    // Moves one transfer's completion into finished, to be run later. The handle leaves the multi
    // handle before erase destroys the Transfer and with it the handle.
    void Remove(std::vector<std::pair<Completion, HttpResponse>>& finished, CURL* easy, HttpResponse response) {
        auto it = std::ranges::find_if(active, [easy](const auto& t) { return t->easy == easy; });
        if (it == active.end()) return;
        curl_multi_remove_handle(multi, easy);
        finished.emplace_back(std::move((*it)->done), std::move(response));
        active.erase(it);
    }
};

HttpClient::HttpClient(Runtime& runtime) : runtime(runtime), impl(std::make_unique<Impl>()) {
    EnsureCurl();
    impl->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Set before joining, so that running fetches abort at their next progress call and the joins
    // do not have to wait for a full download.
    impl->stopping = true;
    for (auto& worker : impl->workers) worker.thread.join();
    // Transfers still active are dropped without calling their completions.
    for (auto& transfer : impl->active) curl_multi_remove_handle(impl->multi, transfer->easy);
    impl->active.clear();
    if (impl->multi) curl_multi_cleanup(impl->multi);
}

AsyncOperation<HttpResponse> HttpClient::Get(std::string url, HttpRequestOptions options) {
    AsyncOperation<HttpResponse> operation;
    impl->Start(url, options, [operation](HttpResponse response) { operation.Complete(std::move(response)); });
    return operation;
}

AsyncOperation<HttpResponse> HttpClient::GetInBackground(std::string url, HttpRequestOptions options) {
    // Collects workers that are done. The flag is the last thing a worker sets, so these joins
    // return almost at once. Without this, finished threads would pile up until the client is
    // destroyed.
    std::erase_if(impl->workers, [](Impl::Worker& worker) {
        if (!worker.finished->load()) return false;
        worker.thread.join();
        return true;
    });
    AsyncOperation<HttpResponse> operation;
    // Weak, so a worker does not keep the queue alive; if the queue is gone when the fetch ends,
    // the answer is dropped.
    std::weak_ptr<MainThreadQueue> target = runtime.mainThreadShared();
    Impl::Worker& worker = impl->workers.emplace_back();
    // The thread uses no reference to the client or to its Worker entry. Its pointer to the stop
    // flag stays valid because the destructor joins before Impl is freed.
    worker.thread = std::thread([operation, target, url = std::move(url), options, stop = &impl->stopping,
                                 finished = worker.finished]() mutable {
        HttpResponse response = Fetch(url, options, stop);
        if (auto queue = target.lock()) {
            queue->Post([operation, response = std::move(response)]() mutable { operation.Complete(std::move(response)); });
        }
        *finished = true;
    });
    return operation;
}

AsyncOperation<Result<std::shared_ptr<Texture>>> HttpClient::GetTexture(std::string url, HttpRequestOptions options) {
    AsyncOperation<Result<std::shared_ptr<Texture>>> operation;
    // Decoding runs inside OnFrameStart, so a large picture costs time in that frame. A failed
    // request and an undecodable body both arrive as the Result's error.
    impl->Start(url, options, [operation, url, options](HttpResponse response) {
        operation.Complete(DecodeTexture(response, url, options));
    });
    return operation;
}

// Blocks the calling thread until the transfer ends. A raised stop flag ends it with an error
// response.
HttpResponse HttpClient::Fetch(const std::string& url, const HttpRequestOptions& options,
                                const std::atomic<bool>* stop) {
    EnsureCurl();
    if (std::string why = Refusal(url, options); !why.empty()) return Failure(std::move(why));
    Transfer transfer;
    transfer.stop = stop;
    if (!Configure(transfer, url, options)) return Failure("could not set up a transfer for " + url);
    return Finish(transfer, curl_easy_perform(transfer.easy));
}

// Counts what OnFrameStart still has to complete; background workers are not included.
std::size_t HttpClient::requestsInFlight() const { return impl->active.size() + impl->refused.size(); }

void HttpClient::OnFrameStart() {
    // Taken out first, so a request refused during the completions below waits for the next frame.
    std::vector<std::pair<Completion, HttpResponse>> finished = std::move(impl->refused);
    impl->refused.clear();
    if (!impl->active.empty()) {
        int running = 0;
        if (CURLMcode code = curl_multi_perform(impl->multi, &running); code != CURLM_OK) {
            // The multi handle is unusable; fail everything rather than leave tasks waiting forever.
            std::string error = curl_multi_strerror(code);
            while (!impl->active.empty()) impl->Remove(finished, impl->active.front()->easy, Failure(error));
        }
        int left = 0;
        // One perform call can finish several transfers, so the message queue is read until it is
        // empty.
        while (CURLMsg* message = curl_multi_info_read(impl->multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            char* owner = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            auto* transfer = reinterpret_cast<Transfer*>(owner);
            if (!transfer) continue;
            // Copied out because removing the handle invalidates the message.
            CURLcode code = message->data.result;
            // Finish is evaluated before Remove runs, which it must be, since Remove destroys the
            // transfer.
            impl->Remove(finished, message->easy_handle, Finish(*transfer, code));
        }
    }
    // Completions last, with the bookkeeping done, so a completion may start new requests.
    for (auto& [done, response] : finished) done(std::move(response));
}

}  // namespace Engine
