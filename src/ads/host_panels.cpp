/*
 * Lets the host fill in, show or hide menu elements. OnEnable sends the request and hides the
 * graphics; then either OnMessage brings the answer to Answer, or Update runs out of patience and
 * reveals the element as it is. waiting_ links the two paths, and subclasses add their part
 * through AfterRequest and OnValue.
 */
#include "ads/host_panels.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "platform/log/log.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"

namespace vd {

bool HostConfiguredPanel::ShowAD(std::string_view method, const std::string& objectName,
                                 const std::string& answerMethod, const std::string& testValue) {
    HostCallResult r = HostBridge::Call(method, {objectName, answerMethod, testValue});
    if (!r.ok) Log::Warning(std::string(method) + " for '" + objectName + "' failed: " + r.error);
    return r.ok;
}

bool HostConfiguredPanel::ShowAD(std::string_view method) {
    HostCallResult r = HostBridge::Call(method);
    if (!r.ok) Log::Warning(std::string(method) + " failed: " + r.error);
    return r.ok;
}

// When the request fails, waiting_ is not set and nothing is hidden, so the element stays as
// placed.
void HostConfiguredPanel::OnEnable() {
    // A failed request ends this enabling: the rest waits for the next one.
    if (!ShowAD(requestMethod_, gameObject().name(), answerMethod_, TestValue)) return;
    AfterRequest();
    waiting_ = true;
    waited_ = 0;
    Reveal(false);
}

void HostConfiguredPanel::Update() {
    if (!waiting_) return;
    // Unscaled time keeps the wait running while the game is paused. With frames of 0.4 s the sum
    // goes 0.4, 0.8, 1.2, and the third frame reveals the element.
    waited_ += Time::unscaledDeltaTime();
    if (waited_ >= kAnswerWait) Reveal(true);
}

// Switches the graphics and not the object, whose Update has to go on counting. Hiding leaves
// waiting_ alone; showing ends the wait.
void HostConfiguredPanel::Reveal(bool shown) {
    if (shown) waiting_ = false;
    for (Graphic* g : gameObject().GetComponentsInChildren<Graphic>(true)) g->SetEnabled(shown);
}

bool HostConfiguredPanel::OnMessage(std::string_view method, const std::string& arg) {
    if (method != answerMethod_) return false;
    Answer(arg);
    return true;
}

void HostConfiguredPanel::Answer(const std::string& value) {
    // Comes before the "-1" test so that a hidden object keeps its graphics enabled: if the
    // request of its next enabling fails, nothing else would turn them on. An answer after the
    // wait has ended is still obeyed.
    if (waiting_) Reveal(true);
    if (value == "-1") {
        Log::Info("隐藏" + gameObject().name());
        gameObject().SetActive(false);
        return;
    }
    OnValue(value);
}

// Sends the request alone: it starts no wait and hides nothing.
void EmailManager::SetEmail(const std::string& objectName, const std::string& answerMethod, const std::string& testValue) {
    ShowAD("SetEmail", objectName, answerMethod, testValue);
}

void EmailManager::AfterRequest() {
    // The address is for reading, not a link.
    if (auto* button = GetComponent<Button>()) button->SetEnabled(false);
}

void EmailManager::OnValue(const std::string& value) {
    if (Text* label = EmailNum.get()) label->SetText("客服邮箱：" + value + kMailDomain);
}

void HostButtonPanel::AfterRequest() {
    // Set once the listener is in place; a second listener would hand each click to the host
    // twice. Without a button it stays false, so the next enabling looks again.
    if (FirstEnable) return;
    auto* button = GetComponent<Button>();
    if (!button) {
        Log::Error("'" + gameObject().name() + "' has no button to hand its clicks to the host");
        return;
    }
    FirstEnable = true;
    button->onClick.AddListener(this, &HostButtonPanel::Click);
}

void MoreGameManager::SetMoreGame(const std::string& objectName, const std::string& answerMethod, const std::string& testValue) {
    ShowAD("SetMoreGame", objectName, answerMethod, testValue);
}
void PolicyManager::SetPolicy(const std::string& objectName, const std::string& answerMethod, const std::string& testValue) {
    ShowAD("SetPolicy", objectName, answerMethod, testValue);
}
void ZhuxiaoManager::SetZhuxiao(const std::string& objectName, const std::string& answerMethod, const std::string& testValue) {
    ShowAD("SetZhuxiao", objectName, answerMethod, testValue);
}

}  // namespace vd
