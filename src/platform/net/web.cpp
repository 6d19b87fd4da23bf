/*
 * Carries requests from the main thread to worker threads and back through two queues under one
 * mutex. Get queues a job, starting the workers if there are none; a worker takes it, runs Fetch
 * without the lock and queues the answer. DeliverAnswers then moves the answers into their
 * requests, so a WebRequest is written on the thread that calls it and needs no lock. Both queues
 * hold weak pointers, so a caller that drops its request abandons the work.
 */
#include "platform/net/web.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/app_identity.h"
#include "platform/net/url.h"

namespace vd {
namespace {

struct Job {
    std::weak_ptr<WebRequest> request;
    std::string url;
    WebOptions options;
};

struct Done {
    std::weak_ptr<WebRequest> request;
    WebAnswer answer;
};

// Two workers: a promotion record and its picture can be on their way at once, and one slow
// server does not hold up every other request.
constexpr int kWorkers = 2;

struct WebState {
    std::mutex mutex;  // guards everything below
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::deque<Done> done;
    std::vector<std::thread> workers;
    // Counts jobs still waiting in the queue as well as those being fetched.
    std::size_t running = 0;
    // Atomic because OnProgress reads it in mid-transfer without taking the mutex.
    std::atomic<bool> stopping{false};

    // A program that never called Shutdown still ends cleanly: the workers go with their owner,
    // a transfer under way giving up at its next progress check.
    ~WebState() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : workers) t.join();
    }
};

WebState& State() {
    static WebState s;
    return s;
}

// Lives on Fetch's stack, which outlasts both callbacks because curl_easy_perform returns when the
// transfer is over.
struct Transfer {
    const Job* job;
    std::string body;
    bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // A body of exactly maxBytes passes. With a limit of 10 and 8 bytes held, a piece of 2 is kept
    // and one of 3 ends the transfer.
    if (t->body.size() + n > t->job->options.maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // Quitting, or nobody waits for the answer any more (its scene was left).
    return State().stopping.load() || t->job->request.expired() ? 1 : 0;
}

// Why the address may not be fetched, or nothing when it may.
const char* Refusal(const std::string& url, const WebOptions& options) {
    if (!IsWebAddress(url)) return "not an http or https address";
    if (!options.allowHttp && !IsSecureWebAddress(url)) return "plain http is not allowed, only https";
    return nullptr;
}

WebAnswer Fetch(const Job& job) {
    WebAnswer a;
    if (const char* refusal = Refusal(job.url, job.options)) {
        a.error = refusal;
        return a;
    }
    // The same list is applied to redirects, so without allowHttp an https address cannot lead on
    // to plain http.
    const char* protocols = job.options.allowHttp ? "http,https" : "https";
    CURL* curl = curl_easy_init();
    if (!curl) {
        a.error = "the web library could not start a transfer";
        return a;
    }
    Transfer t{&job, {}, false};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(job.options.maxRedirects));
    // Multiplied before the cast, so fractions survive: 0.5 seconds becomes 500 ms.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(job.options.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.options.connectTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.options.maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no alarm signals for DNS timeouts
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, AppIdentity::Get().userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // libcurl does not call the progress callback unless this is switched off; without it
    // OnProgress could not end a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

    CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &a.status);
    curl_easy_cleanup(curl);

    // Tested first, because a body cut off by OnBody would otherwise be reported as a mere write
    // error.
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        a.error = "the answer is larger than " + std::to_string(job.options.maxBytes) + " bytes";
    } else if (rc != CURLE_OK) {
        a.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    } else if (a.status < 200 || a.status >= 300) {
        a.error = "HTTP " + std::to_string(a.status);
    } else {
        a.ok = true;
        a.body = std::move(t.body);
    }
    return a;
}

void WorkerLoop() {
    WebState& s = State();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(s.mutex);
            s.wake.wait(lock, [&] { return s.stopping.load() || !s.jobs.empty(); });
            // Stopping wins over waiting jobs; what is left in the queue is cleared by Shutdown.
            if (s.stopping.load()) return;
            job = std::move(s.jobs.front());
            s.jobs.pop_front();
        }
        WebAnswer answer = Fetch(job);
        // Queuing the answer and lowering running under one lock keeps pending() from missing the
        // request in between.
        std::lock_guard lock(s.mutex);
        s.done.push_back({job.request, std::move(answer)});
        --s.running;
    }
}

}  // namespace

std::shared_ptr<WebRequest> Web::Get(std::string url, WebOptions options) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto request = std::make_shared<WebRequest>(url);
    WebState& s = State();
    std::lock_guard lock(s.mutex);
    if (const char* refusal = Refusal(url, options)) {
        WebAnswer a;
        a.error = refusal;
        s.done.push_back({request, std::move(a)});
        return request;
    }
    if (s.workers.empty()) {
        // An earlier Shutdown leaves this true, and new workers would then return at once.
        s.stopping = false;
        for (int i = 0; i < kWorkers; ++i) s.workers.emplace_back(WorkerLoop);
    }
    s.jobs.push_back({request, std::move(url), options});
    ++s.running;
    s.wake.notify_one();
    return request;
}

void Web::DeliverAnswers() {
    std::deque<Done> batch;
    {
        WebState& s = State();
        std::lock_guard lock(s.mutex);
        if (s.done.empty()) return;
        batch.swap(s.done);
    }
    for (Done& d : batch) {
        // Null when the caller has let go of the request; the answer is then discarded.
        if (std::shared_ptr<WebRequest> r = d.request.lock()) {
            r->answer_ = std::move(d.answer);
            r->done_ = true;
        }
    }
}

std::size_t Web::pending() {
    WebState& s = State();
    std::lock_guard lock(s.mutex);
    return s.running + s.done.size();
}

void Web::Shutdown() {
    WebState& s = State();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        workers.swap(s.workers);
    }
    s.wake.notify_all();
    // Joined without the lock, since a worker needs it to wake up or to hand in its last answer.
    for (std::thread& t : workers) t.join();
    std::lock_guard lock(s.mutex);
    // Cleared after the joins: a worker finishing late still lowers running, and from 0 the
    // unsigned count would wrap. Requests whose answers are dropped here never become done.
    s.jobs.clear();
    s.done.clear();
    s.running = 0;
}

}  // namespace vd
