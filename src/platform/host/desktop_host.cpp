/*
 * Turns host calls made by name into log lines, queued replies and advert callbacks, steered by a
 * JSON config. Load checks the file and hands its text to Parse, which starts from the defaults
 * and overwrites just the values that have the right type. Call sorts a method by the lists in
 * methods_: a panel request is answered by message, the others go to onAdvert. A rewarded one also
 * leaves its name in pendingRewarded_ until FinishRewardedVideo or AbandonRewardedVideo clears it.
 */
#include "platform/host/desktop_host.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <nlohmann/json.hpp>

#include "platform/host/external_host.h"
#include "platform/log/log.h"

namespace vd {
namespace {

bool In(const std::vector<std::string>& list, std::string_view s) {
    for (const std::string& x : list) {
        if (x == s) return true;
    }
    return false;
}

std::string Describe(std::string_view method, const std::vector<std::string>& args) {
    std::string line = "host: ";
    line += method;
    line += "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) line += ", ";
        line += "\"" + args[i] + "\"";
    }
    return line + ")";
}

}  // namespace

DesktopHostConfig DesktopHostConfig::Load(const std::string& path) {
    DesktopHostConfig c;
    if (path.empty()) return c;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Warning("Host config " + path + " cannot be read; using defaults");
        return c;
    }
    // When the size cannot be read, file_size returns the largest uintmax_t, so that failure lands
    // in this branch too. A file of exactly 65536 bytes still passes.
    if (std::filesystem::file_size(path, ec) > kMaxBytes) {
        Log::Warning("Host config " + path + " is larger than 64 KiB; using defaults");
        return c;
    }
    // If the open fails, the text stays empty and Parse rejects it as not JSON, which again gives
    // the defaults.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

DesktopHostConfig DesktopHostConfig::Parse(std::string_view text, const std::string& path) {
    DesktopHostConfig c;
    // With exceptions turned off, broken text yields a discarded value to test for instead of a
    // throw.
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("Host config " + path + " is not a JSON object; using defaults");
        return c;
    }
    // A value of the wrong type is skipped with a line naming it; the rest of the file still counts.
    auto wrong = [&path](const std::string& where, const char* want) {
        Log::Warning("Host config " + path + ": " + where + " is not " + want + "; ignored");
    };
    if (auto it = j.find("panels"); it != j.end()) {
        if (!it->is_object()) wrong("panels", "an object");
        else {
            for (auto& [k, v] : it->items()) {
                if (v.is_string()) c.panelValues[k] = v.get<std::string>();
                else wrong("panels." + k, "a string");
            }
        }
    }
    if (auto it = j.find("missingMethods"); it != j.end()) {
        if (!it->is_array()) wrong("missingMethods", "a list");
        else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const auto& v = (*it)[i];
                if (v.is_string()) c.missingMethods.insert(v.get<std::string>());
                else wrong("missingMethods[" + std::to_string(i) + "]", "a string");
            }
        }
    }
    if (auto it = j.find("interstitial"); it != j.end()) {
        if (it->is_boolean()) c.interstitial = it->get<bool>();
        else wrong("interstitial", "true or false");
    }
    if (auto it = j.find("network"); it != j.end()) {
        if (it->is_string()) c.network = Reachability::ParseMode(it->get<std::string>());
        else wrong("network", "a string");
    }
    if (auto it = j.find("promotionUrl"); it != j.end()) {
        if (it->is_string()) c.promotionUrl = it->get<std::string>();
        else wrong("promotionUrl", "a string");
    }
    if (auto it = j.find("allowHttp"); it != j.end()) {
        if (it->is_boolean()) c.allowHttp = it->get<bool>();
        else wrong("allowHttp", "true or false");
    }
    return c;
}

std::optional<std::string> DesktopHost::Setting(std::string_view key) const {
    // An empty address counts as not configured, so the caller gets nothing rather than an empty
    // string. A false allowHttp likewise gives nothing, not "false".
    if (key == "promotionUrl" && !config_.promotionUrl.empty()) return config_.promotionUrl;
    if (key == "allowHttp" && config_.allowHttp) return "true";
    return std::nullopt;
}

bool DesktopHost::IsRewarded(std::string_view method) const { return In(methods_.rewarded, method); }
bool DesktopHost::IsKnownMethod(std::string_view method) const {
    return In(methods_.rewarded, method) || In(methods_.plain, method) || In(methods_.panelRequests, method);
}

HostCallResult DesktopHost::Call(std::string_view method, const std::vector<std::string>& args) {
    Log::Info(Describe(method, args));
    // A publisher's own host (the page's, in the browser) answers first; the stand-in takes
    // whatever it leaves.
    if (std::optional<HostCallResult> outside = OfferToExternalHost(method, args)) return *outside;
    std::string name(method);
    // A method in missingMethods fails with the same error as an unknown one. With the default,
    // empty HostMethods, a call that gets this far is refused.
    if (!IsKnownMethod(method) || config_.missingMethods.count(name)) {
        return {false, "the host has no method " + name};
    }
    if (In(methods_.panelRequests, method)) {
        if (args.size() != 3) return {false, name + " takes 3 arguments"};
        auto it = config_.panelValues.find(args[1]);
        // args[1] serves twice, as the method that receives the reply and as the key into
        // panelValues. With "setEmail" set to "x" in the config, the arguments ("Panel",
        // "setEmail", "t") send "x" to setEmail on Panel; without that entry they send "-1".
        HostBridge::SendMessage(args[0], args[1], it != config_.panelValues.end() ? it->second : "-1");
        return {};
    }
    bool rewarded = IsRewarded(method);
    // Stored before onAdvert runs, so a listener can already read it. A second rewarded call
    // replaces the name; a plain advert leaves it alone.
    if (rewarded) pendingRewarded_ = name;
    if (onAdvert) onAdvert(name, rewarded);
    return {};
}

void DesktopHost::FinishRewardedVideo() {
    Log::Info("host: rewarded video watched" + (pendingRewarded_ ? ": " + *pendingRewarded_ : std::string()));
    // DesktopOverlay::Update watches this value: clearing it takes a rewarded card down even when
    // the call did not come from the Close button.
    pendingRewarded_.reset();
    HostBridge::SendMessage(methods_.rewardObject, methods_.rewardMethod, "");
}

void DesktopHost::AbandonRewardedVideo() {
    Log::Info("host: rewarded video closed early" + (pendingRewarded_ ? ": " + *pendingRewarded_ : std::string()));
    pendingRewarded_.reset();
}

}  // namespace vd
