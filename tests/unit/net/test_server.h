#pragma once
// A web server on a free loopback port for the tests of the web requests and the promotion:
// each test sets the answers it needs and reads how often each path was asked for.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class TestServer {
public:
    TestServer() {
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // A fixed answer at path.
    void Serve(const std::string& path, std::string body, std::string type = "application/json", int status = 200) {
        server_.Get(path, [this, path, body = std::move(body), type = std::move(type), status](const httplib::Request&,
                                                                                              httplib::Response& res) {
            Count(path);
            res.status = status;
            res.set_content(body, type.c_str());
        });
    }
    // An answer that takes its time.
    void ServeSlowly(const std::string& path, std::chrono::milliseconds delay, std::string body) {
        server_.Get(path, [this, path, delay, body = std::move(body)](const httplib::Request&, httplib::Response& res) {
            Count(path);
            std::this_thread::sleep_for(delay);
            res.set_content(body, "application/json");
        });
    }
    void Redirect(const std::string& path, std::string location) {
        server_.Get(path, [this, path, location = std::move(location)](const httplib::Request&, httplib::Response& res) {
            Count(path);
            res.status = 302;
            res.set_header("Location", location);
        });
    }

    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }

private:
    void Count(const std::string& path) {
        std::lock_guard lock(mutex_);
        ++hits_[path];
    }
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, int> hits_;
};
