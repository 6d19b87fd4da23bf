#pragma once
// Menu elements the host decides about at run time: a support e-mail label and three buttons
// (more games, privacy policy, account cancellation). Each asks the host for its value every
// time it is enabled; an answer of "-1" hides it. The buttons hand their clicks to the host.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class Text;

// What the four have in common: the request on enable and the "-1" answer.
class HostConfiguredPanel : public Component {
public:
    std::string TestValue = "-1";

    // How long an element the host may hide stays out of sight waiting for the answer; with
    // none by then it shows as placed.
    static constexpr float kAnswerWait = 1.0f;

    void OnEnable() override;
    void Update() override;
    bool OnMessage(std::string_view method, const std::string& arg) override;
    bool waiting() const { return waiting_; }

protected:
    HostConfiguredPanel(const char* requestMethod, const char* answerMethod)
        : requestMethod_(requestMethod), answerMethod_(answerMethod) {}
    // The request: the host method of the request's name, with the three texts in this order.
    // False when the host call failed.
    bool ShowAD(std::string_view method, const std::string& objectName, const std::string& answerMethod,
                const std::string& testValue);
    // A click handed to the host.
    bool ShowAD(std::string_view method);
    // The rest of an enabling, after a request that went through.
    virtual void AfterRequest() {}
    // The answer when it is not "-1".
    virtual void OnValue(const std::string& value) { (void)value; }
    void Answer(const std::string& value);

    const char* requestMethod_;
    const char* answerMethod_;

private:
    // Shows or hides what the element draws, so it does not flash up before a "-1" answer.
    void Reveal(bool shown);
    bool waiting_ = false;
    float waited_ = 0;
};

class EmailManager : public HostConfiguredPanel {
public:
    // The account name the host sends is shown at this domain.
    static constexpr const char* kMailDomain = "@velmoragames.com";
    Handle<Text> EmailNum;

    EmailManager() : HostConfiguredPanel("SetEmail", "setEmail") {}
    void SetEmail(const std::string& objectName, const std::string& answerMethod, const std::string& testValue);
    void setEmail(const std::string& value) { Answer(value); }

protected:
    void AfterRequest() override;
    void OnValue(const std::string& value) override;
};

// The three buttons: one click listener for the component's life, however often it is enabled.
class HostButtonPanel : public HostConfiguredPanel {
public:
    bool FirstEnable = false;

protected:
    HostButtonPanel(const char* requestMethod, const char* answerMethod, const char* clickMethod)
        : HostConfiguredPanel(requestMethod, answerMethod), clickMethod_(clickMethod) {}
    void AfterRequest() override;
    void Click() { ShowAD(clickMethod_); }
    const char* clickMethod_;
};

class MoreGameManager : public HostButtonPanel {
public:
    MoreGameManager() : HostButtonPanel("SetMoreGame", "setMoreGame", "MoreGame") {}
    void SetMoreGame(const std::string& objectName, const std::string& answerMethod, const std::string& testValue);
    void setMoreGame(const std::string& value) { Answer(value); }
    void MoreGame() { Click(); }
};

class PolicyManager : public HostButtonPanel {
public:
    PolicyManager() : HostButtonPanel("SetPolicy", "setPolicy", "Policy") {}
    void SetPolicy(const std::string& objectName, const std::string& answerMethod, const std::string& testValue);
    void setPolicy(const std::string& value) { Answer(value); }
    void Policy() { Click(); }
};

class ZhuxiaoManager : public HostButtonPanel {
public:
    ZhuxiaoManager() : HostButtonPanel("SetZhuxiao", "setZhuxiao", "Zhuxiao") {}
    void SetZhuxiao(const std::string& objectName, const std::string& answerMethod, const std::string& testValue);
    void setZhuxiao(const std::string& value) { Answer(value); }
    void Zhuxiao() { Click(); }
};

}  // namespace vd
