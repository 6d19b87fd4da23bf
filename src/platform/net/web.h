#pragma once
// Web requests for texts and pictures. A request runs on a worker thread (libcurl); its answer
// is handed back on the main thread at the start of a frame, so game code reads it without
// locks and a slow server never holds up a frame:
//
//   auto req = Web::Get(url);
//   co_await WaitUntil{[r = req.get()] { return r->done(); }};
//   if (req->answer().ok) ... req->answer().body ...
#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace vd {

struct WebOptions {
    double timeoutSeconds = 15;        // the whole transfer
    double connectTimeoutSeconds = 5;  // reaching the server
    std::size_t maxBytes = 2u << 20;   // a longer body fails the request
    int maxRedirects = 5;              // only ever to https (or http where it is allowed)
    // Plain http lets anyone on the network path answer in the server's name, so it is refused,
    // redirects included, unless the caller allows it (a test server on the loopback).
    bool allowHttp = false;
};

struct WebAnswer {
    bool ok = false;
    long status = 0;     // the HTTP status, 0 when no answer came
    std::string body;    // the body of a successful answer
    std::string error;   // why it failed, for the log
};

class WebRequest {
public:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}
    const std::string& url() const { return url_; }
    // Main thread: true from the frame in which the answer arrived.
    bool done() const { return done_; }
    const WebAnswer& answer() const { return answer_; }

private:
    friend class Web;
    std::string url_;
    bool done_ = false;
    WebAnswer answer_;
};

class Web {
public:
    // Never blocks. An address that is not http or https fails without a transfer (its answer
    // still arrives at the start of the next frame, like every other).
    static std::shared_ptr<WebRequest> Get(std::string url, WebOptions options = {});
    // Main thread: marks the requests whose answers came in since the last call as done.
    static void DeliverAnswers();
    // Transfers still running or answered but not yet delivered.
    static std::size_t pending();
    // Ends the workers; transfers in flight are abandoned at their next progress report.
    static void Shutdown();
};

// Hands the answers over at the start of each frame, beside the host's messages.
class WebAnswerSystem : public EngineSystem {
public:
    void BeginFrame() override { Web::DeliverAnswers(); }
    ~WebAnswerSystem() override { Web::Shutdown(); }
};

}  // namespace vd
