// Web requests in the browser: the page's fetch() does the transfer (the browser has no threads
// to give the game, and needs none: fetch never blocks). The answer comes back through
// velmora_web_answer and reaches the game at the start of a frame, as on the desktop.
#include <emscripten.h>

#include <deque>
#include <map>

#include "platform/net/url.h"
#include "platform/net/web.h"

namespace vd {
namespace {

struct Done {
    std::weak_ptr<WebRequest> request;
    WebAnswer answer;
};

struct WebState {
    int nextId = 1;
    std::map<int, std::weak_ptr<WebRequest>> running;
    std::deque<Done> done;
};

WebState& State() {
    static WebState s;
    return s;
}

// clang-format off
EM_JS(void, velmora_js_fetch, (int id, const char* url, double timeoutMs, double maxBytes), {
    VelmoraWeb.fetch(id, UTF8ToString(url), timeoutMs, maxBytes);
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_answer(int id, int status, const char* body, int length,
                                                        const char* error) {
    WebState& s = State();
    auto it = s.running.find(id);
    if (it == s.running.end()) return;
    WebAnswer a;
    a.status = status;
    if (error && *error) a.error = error;
    else if (status < 200 || status >= 300) a.error = "HTTP " + std::to_string(status);
    else {
        a.ok = true;
        a.body.assign(body, static_cast<std::size_t>(length));
    }
    s.done.push_back({it->second, std::move(a)});
    s.running.erase(it);
}

std::shared_ptr<WebRequest> Web::Get(std::string url, WebOptions options) {
    auto request = std::make_shared<WebRequest>(url);
    WebState& s = State();
    if (!IsWebAddress(url)) {
        WebAnswer a;
        a.error = "not an http or https address";
        s.done.push_back({request, std::move(a)});
        return request;
    }
    const int id = s.nextId++;
    s.running[id] = request;
    // The browser follows redirects itself (to http and https only); the whole transfer has
    // one time limit.
    velmora_js_fetch(id, url.c_str(), options.timeoutSeconds * 1000.0, static_cast<double>(options.maxBytes));
    return request;
}

void Web::DeliverAnswers() {
    std::deque<Done> batch;
    batch.swap(State().done);
    for (Done& d : batch) {
        if (std::shared_ptr<WebRequest> r = d.request.lock()) {
            r->answer_ = std::move(d.answer);
            r->done_ = true;
        }
    }
}

std::size_t Web::pending() {
    WebState& s = State();
    return s.running.size() + s.done.size();
}

// Answers still on their way are dropped when they arrive.
void Web::Shutdown() {
    WebState& s = State();
    s.running.clear();
    s.done.clear();
}

}  // namespace vd
