/*
 * Answers HTTP requests over real loopback sockets with replies the test has set up. The
 * constructor takes a free port and starts an accepting thread, which gives each connection its
 * own thread. That thread reads the request head, looks the path up in the route table and writes
 * one reply. Tests change routes and read hit counts from outside those threads, so one mutex
 * guards both, along with the stop flag. The destructor raises the flag, wakes delayed answers and
 * joins the threads before it closes the listener.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: a route table set by the test, a thread per
// connection, one answer per connection ("Connection: close"). Routes and hit counts are keyed by
// the path without its query. Stopping never waits on a client: every wait polls a stop flag.
// Beside it, a port that refuses connections.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    LoopbackHttpServer() {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;  // any free port
        socklen_t length = sizeof(address);
        // Binding to port 0 lets the system choose, and getsockname reads the choice back. On
        // failure no thread starts and the port stays 0.
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener, 64) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "loopback server could not listen";
            return;
        }
        portNumber = ntohs(address.sin_port);
        acceptor = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackHttpServer() {
        {
            std::lock_guard lock(mutex);
            // Set under the lock, so a delayed answer can't test the flag and then fall asleep
            // just after the notification.
            stopping = true;
        }
        wake.notify_all();
        // The acceptor goes first because it alone adds connections. The mutex isn't held while
        // joining, since the threads need it to see the flag.
        if (acceptor.joinable()) acceptor.join();
        for (std::thread& connection : connections) connection.join();  // no more are added now
        if (listener >= 0) ::close(listener);
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return portNumber; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(portNumber) + path; }

    // The answer waits delayMs before it is sent.
    void Route(const std::string& path, int status, std::string body,
               std::string contentType = "application/octet-stream", int delayMs = 0) {
        // Replaces an earlier answer for the same path. A request already being answered keeps its
        // own copy.
        std::lock_guard lock(mutex);
        routes[path] = Answer{status, std::move(body), std::move(contentType), delayMs, {}, true};
    }
    // A 302 to `location`.
    void Redirect(const std::string& path, std::string location) {
        std::lock_guard lock(mutex);
        routes[path] = Answer{302, {}, "text/plain", 0, std::move(location), true};
    }
    // A 200 with no Content-Length: the body ends where the connection does.
    void RouteWithoutLength(const std::string& path, std::string body) {
        std::lock_guard lock(mutex);
        routes[path] = Answer{200, std::move(body), "application/octet-stream", 0, {}, false};
    }

    // Counts requests from the moment their path is read, before any delay, and includes paths
    // that have no route.
    int Hits(const std::string& path) const {
        std::lock_guard lock(mutex);
        auto it = hits.find(path);
        return it == hits.end() ? 0 : it->second;
    }

private:
    // The defaults form the reply for a path with no route.
    struct Answer {
        int status = 404;
        std::string body = "not found";
        std::string contentType = "text/plain";
        int delayMs = 0;
        std::string location;
        bool declareLength = true;
    };

    // Takes the mutex, which is not recursive, so it must not be called with the lock held.
    bool Stopping() const {
        std::lock_guard lock(mutex);
        return stopping;
    }

    // Waits for the socket to be ready in 20 ms slices; false once the server stops or on a deadline.
    bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) const {
        while (!Stopping() && std::chrono::steady_clock::now() < deadline) {
            pollfd entry{fd, events, 0};
            int ready = ::poll(&entry, 1, 20);
            // poll also reports a hang-up or an error as ready; the caller's next socket call then
            // finds out.
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return false;
        }
        return false;
    }

    void AcceptLoop() {
        // With no deadline, this ends when the server stops or poll itself fails.
        while (WaitFor(listener, POLLIN, std::chrono::steady_clock::time_point::max())) {
            int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            // The flag is tested again under the lock, because a stop may have come since the
            // wait. No thread is added after that.
            std::lock_guard lock(mutex);
            if (stopping) {
                ::close(client);
                break;
            }
            // The client is captured by value, and this thread closes it whichever way Serve
            // returns.
            connections.emplace_back([this, client] {
                Serve(client);
                ::close(client);
            });
        }
    }

    void Serve(int client) {
        // One limit of 5 seconds covers reading, the route's delay and sending. A delay that uses
        // it all up ends the connection without a reply.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::string request;
        // Reads up to the blank line that ends the head and doesn't wait for a body. The size
        // limit stops a head that never ends.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            if (!WaitFor(client, POLLIN, deadline)) return;
            char buffer[4096];
            ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0) return;
            request.append(buffer, static_cast<size_t>(got));
        }
        // "GET /path?query HTTP/1.1"
        std::size_t start = request.find(' ');
        // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so 6 characters are taken and the
        // query is then cut off, leaving "/a".
        std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
        if (end == std::string::npos) return;
        std::string path = request.substr(start + 1, end - start - 1);
        path = path.substr(0, path.find('?'));

        Answer answer;
        {
            // A unique_lock, because the timed wait releases it: other connections and the test
            // carry on during a delay.
            std::unique_lock lock(mutex);
            ++hits[path];
            // Copied, so the reply can be sent without the lock and a later route change can't
            // touch it.
            if (auto it = routes.find(path); it != routes.end()) answer = it->second;
            if (answer.delayMs > 0) {
                wake.wait_for(lock, std::chrono::milliseconds(answer.delayMs), [this] { return stopping; });
                if (stopping) return;
            }
        }

        std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
        reply += "Content-Type: " + answer.contentType + "\r\n";
        if (answer.declareLength) reply += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
        if (!answer.location.empty()) reply += "Location: " + answer.location + "\r\n";
        reply += "Connection: close\r\n\r\n" + answer.body;
        // One send may take only part of the reply, so the loop goes on from what was sent.
        for (std::size_t sent = 0; sent < reply.size();) {
            if (!WaitFor(client, POLLOUT, deadline)) return;
            // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE
            // could end the test process.
            ssize_t wrote = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0) return;  // the client gave up
            sent += static_cast<std::size_t>(wrote);
        }
        ::shutdown(client, SHUT_WR);
    }

    static const char* Reason(int status) {
        switch (status) {
            case 200:
                return "OK";
            case 302:
                return "Found";
            case 404:
                return "Not Found";
            case 500:
                return "Internal Server Error";
            default:
                return "Status";
        }
    }

    int listener = -1;
    int portNumber = 0;
    // Mutable so that the const methods can lock it.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, Answer> routes;
    std::map<std::string, int> hits;
    std::thread acceptor;
    // Finished threads stay here until the destructor joins them.
    std::vector<std::thread> connections;
};

// A port on 127.0.0.1 with a socket bound to it but not listening: connecting is refused, and no
// one else can take the port while this lives.
class RefusingPort {
public:
    RefusingPort() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The port is still 0 from the initialiser, so the system picks a free one, which is read
        // back next.
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

private:
    int fd = -1;
    int port = 0;
};
