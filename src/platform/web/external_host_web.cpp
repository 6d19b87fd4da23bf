// The host in the browser: window.VelmoraHost, an object the publisher's page may replace. Its
// call(method, args) answers true (done), a string (failed, and why) or undefined (left to the
// built-in stand-in overlay). Messages come back through velmora_host_message.
#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/host/external_host.h"
#include "platform/log/log.h"

namespace vd {
namespace {

// 0: left to the stand-in; 1: done; 2: failed, with the reason in *why (malloc'ed).
// clang-format off
EM_JS(int, velmora_js_host_call, (const char* method, const char* argsJson, char** why), {
    var answer = VelmoraHostBridge.call(UTF8ToString(method), JSON.parse(UTF8ToString(argsJson)));
    if (answer === undefined || answer === null) return 0;
    if (answer === true) return 1;
    var text = String(answer);
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    stringToUTF8(text, p, size);
    HEAPU32[why >> 2] = p;
    return 2;
});
// clang-format on

}  // namespace

std::optional<HostCallResult> OfferToExternalHost(std::string_view method, const std::vector<std::string>& args) {
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& a : args) list.push_back(a);
    char* why = nullptr;
    int answer = velmora_js_host_call(std::string(method).c_str(), list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(), &why);
    if (answer == 0) return std::nullopt;
    HostCallResult result;
    if (answer == 2) {
        result.ok = false;
        result.error = why ? why : "the page's host refused";
        std::free(why);
    }
    return result;
}

}  // namespace vd

// The page's host hands its messages to named scene objects here, like the phone host's.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_host_message(const char* object, const char* method, const char* arg) {
    if (!object || !method) return;
    vd::HostBridge::SendMessage(object, method, arg ? arg : "");
}
