/*
 * Runs four kinds of panel against a scripted host, checking what each shows, hides and sends,
 * then checks the settings a desktop host takes from its config file. An enabled panel sends a
 * request, the host double records it and posts an answer through HostBridge, and the message
 * system delivers that answer while frames run. Tests therefore set the host's table or flags
 * first, then create the panel, then step frames before they look. The installed host and the
 * pending messages sit behind static calls, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/core_fixture.h"
#include "ads/host_panels.h"
#include "platform/core/game_object.h"
#include "platform/host/desktop_host.h"
#include "platform/host/host.h"
#include "platform/log/log.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"

using namespace vd;

namespace {

// Answers panel requests from a table, like the desktop host; can also fail every call.
struct PanelHost : Host {
    // One line per call, the method and then its arguments: a request reads "SetEmail Mail
    // setEmail -1", a click without arguments just "MoreGame".
    std::vector<std::string> calls;
    std::map<std::string, std::string> values;
    bool failing = false;
    bool silent = false;  // takes the requests and answers none of them
    HostCallResult Call(std::string_view method, const std::vector<std::string>& args) override {
        std::string line(method);
        for (const auto& a : args) line += " " + a;
        calls.push_back(line);
        // The line is already recorded here, so a failed call still counts, but no answer is
        // posted for it.
        if (failing) return {false, "the host has no method"};
        // Three arguments mark a request that wants an answer; the first names the object and the
        // second the message. With setEmail = "help" in the table, Mail's request posts "help" to
        // Mail; a name not in the table gets "-1".
        if (args.size() == 3 && !silent) {
            auto it = values.find(args[1]);
            HostBridge::SendMessage(args[0], args[1], it == values.end() ? "-1" : it->second);
        }
        return {};
    }
    // Compares whole lines, so Count("MoreGame") leaves out "SetMoreGame More setMoreGame -1".
    int Count(const std::string& line) const { return static_cast<int>(std::count(calls.begin(), calls.end(), line)); }
};

}  // namespace

class HostPanelsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        auto h = std::make_unique<PanelHost>();
        // Taken before the move, which leaves h empty. The bridge owns the host from then on, so
        // this pointer must not be used once another host is installed.
        host = h.get();
        HostBridge::Install(std::move(h));
        HostBridge::ClearMessages();
        engine.AddSystem(&messages);
        Log::ClearCaptured();
    }
    void TearDown() override {
        // The scene goes first, so no panel outlives the host it talks to.
        world.ClearScene();
        HostBridge::ClearMessages();
        HostBridge::Install(nullptr);
        CoreTest::TearDown();
    }
    // The Button goes on before T, so it is already there when T is added.
    template <class T>
    T* Panel(const std::string& name) {
        GameObject* o = world.CreateObject(name);
        o->AddComponent<Button>();
        return o->AddComponent<T>();
    }
    PanelHost* host = nullptr;
    HostMessageSystem messages{world};
};

TEST_F(HostPanelsTest, AMinusOneHidesEachElementAndNamesItInTheLog) {
    Panel<EmailManager>("Mail");
    Panel<MoreGameManager>("More");
    Panel<PolicyManager>("Policy");
    Panel<ZhuxiaoManager>("Cancel");
    Frames(3);
    // One request per panel although three frames ran, in the order the panels were created.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"SetEmail Mail setEmail -1", "SetMoreGame More setMoreGame -1",
                                                     "SetPolicy Policy setPolicy -1", "SetZhuxiao Cancel setZhuxiao -1"}));
    for (const char* name : {"Mail", "More", "Policy", "Cancel"}) {
        EXPECT_FALSE(world.FindPath(name, true)->activeSelf()) << name;
        EXPECT_TRUE(Log::CapturedContains(std::string("隐藏") + name)) << name;
    }
}

TEST_F(HostPanelsTest, AValueShowsTheMailAndLeavesAButtonAsItWas) {
    host->values = {{"setEmail", "help"}, {"setPolicy", "https://example.com/policy"}};
    auto* mail = Panel<EmailManager>("Mail");
    Text* label = mail->gameObject().AddComponent<Text>();
    label->SetText("placed");
    mail->EmailNum = label->HandleAs<Text>();
    Panel<PolicyManager>("Policy");
    Frames(3);
    EXPECT_EQ(label->text(), std::string("客服邮箱：help") + EmailManager::kMailDomain);
    EXPECT_FALSE(mail->GetComponent<Button>()->enabled()) << "the mail label is not a link";
    EXPECT_TRUE(world.FindPath("Policy")->activeSelf());
    EXPECT_FALSE(Log::CapturedContains("隐藏"));
}

TEST_F(HostPanelsTest, ThreeEnablingsAskThreeTimesButOneClickCallsTheHostOnce) {
    host->values = {{"setMoreGame", "1"}};
    auto* more = Panel<MoreGameManager>("More");
    Frames(1);
    // The first frame made one request; two rounds of off and on bring it to three.
    for (int i = 0; i < 2; ++i) {
        more->gameObject().SetActive(false);
        more->gameObject().SetActive(true);
        Frames(1);
    }
    EXPECT_EQ(host->Count("SetMoreGame More setMoreGame -1"), 3);
    more->GetComponent<Button>()->onClick.Invoke();
    // A listener added at each enabling would make this 3.
    EXPECT_EQ(host->Count("MoreGame"), 1);
}

TEST_F(HostPanelsTest, AFailedRequestLeavesTheClickForALaterEnabling) {
    host->failing = true;
    auto* policy = Panel<PolicyManager>("Policy");
    Frames(1);
    // FirstEnable stays false after a failure, and the next enabling that succeeds sets it and
    // hooks up the click.
    EXPECT_FALSE(policy->FirstEnable);
    EXPECT_EQ(policy->GetComponent<Button>()->onClick.listenerCount(), 0u);
    host->failing = false;
    host->values = {{"setPolicy", "1"}};
    policy->gameObject().SetActive(false);
    policy->gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(policy->FirstEnable);
    policy->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(host->Count("Policy"), 1);
}

TEST(DesktopHostConfig, NetworkAndPromotionAddressComeFromTheConfig) {
    const std::string path = ::testing::TempDir() + "host-config-net.json";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(R"({"network": "offline", "promotionUrl": "http://127.0.0.1:9/p.json", "allowHttp": true})", f);
        std::fclose(f);
    }
    DesktopHost host(DesktopHostConfig::Load(path));
    EXPECT_EQ(host.config().network, NetworkMode::Offline);
    EXPECT_EQ(host.Setting("promotionUrl"), std::optional<std::string>("http://127.0.0.1:9/p.json"));
    // A JSON true comes back as the text "true", since settings are read as strings.
    EXPECT_EQ(host.Setting("allowHttp"), std::optional<std::string>("true"));
    EXPECT_EQ(DesktopHost().Setting("promotionUrl"), std::nullopt);
    EXPECT_EQ(DesktopHost().Setting("allowHttp"), std::nullopt) << "https only unless the config allows http";
    EXPECT_EQ(DesktopHost().config().network, NetworkMode::Auto);
}

TEST_F(HostPanelsTest, AnElementTheHostMayHideDrawsNothingUntilItsAnswerOrTheWaitRunsOut) {
    host->silent = true;
    auto* policy = Panel<PolicyManager>("Policy");
    UiImage* look = policy->gameObject().AddComponent<UiImage>();
    GameObject* caption = world.CreateObject("Text", &policy->gameObject());
    Text* words = caption->AddComponent<Text>();
    Frames(1);
    EXPECT_FALSE(look->enabled()) << "the button would flash up before a \"-1\"";
    EXPECT_FALSE(words->enabled());

    // Posted by hand because the silent host answers nothing; the frame after it delivers the
    // message.
    HostBridge::SendMessage("Policy", "setPolicy", "https://example.com/policy");
    Frames(1);
    EXPECT_TRUE(look->enabled());
    EXPECT_TRUE(words->enabled());

    // A host that never answers: the element shows as placed once the wait is over.
    policy->gameObject().SetActive(false);
    // Enabling again starts a new wait, even though an answer came earlier.
    policy->gameObject().SetActive(true);
    Frames(1);
    EXPECT_FALSE(look->enabled());
    // Counts 60 frames to the second; the cast drops a fraction, and the two extra frames carry it
    // past the end. A wait of 1.5 s would give 92.
    Frames(static_cast<int>(HostConfiguredPanel::kAnswerWait * 60) + 2);
    EXPECT_TRUE(look->enabled());
    EXPECT_TRUE(policy->gameObject().activeSelf());
}
