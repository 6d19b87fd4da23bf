#include "app/app.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/probes.h"
#include "app/script.h"
#include "app/script_ui.h"
#include "platform/core/app_identity.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "app/windowed.h"
#include "ads/ad_manager.h"
#include "localization/ad_overlay_captions.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/host/desktop_host.h"
#include "platform/host/device.h"
#include "platform/host/desktop_overlay.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/net/reachability.h"
#include "platform/net/web.h"
#include "platform/physics/physics_world.h"
#include "platform/resources/text_resources.h"
#include "platform/store/data_folder.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_system.h"
#include "progress/keys.h"
#include "scenes/catalogue.h"
#include "content/sound_bank.h"

namespace vd {
namespace {

// Key edges belong to the frame that saw them.
class InputEdges : public EngineSystem {
public:
    void EndFrame() override { Input::ClearEdges(); }
};

std::optional<int> BuildIndex(const std::string& scene) {
    int index = 0;
    auto [p, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (ec == std::errc() && p == scene.data() + scene.size()) return index;
    return std::nullopt;
}

bool SceneExists(const std::string& scene) {
    std::optional<int> index = BuildIndex(scene);
    return index ? SceneManager::IsRegistered(*index) : SceneManager::IsRegistered(scene);
}

void RequestFirstScene(const std::string& scene) {
    if (scene.empty()) {
        SceneManager::LoadScene(0);
        return;
    }
    if (std::optional<int> index = BuildIndex(scene)) SceneManager::LoadScene(*index);
    else SceneManager::LoadScene(scene);
}

int RunHeadless(Engine& engine, const CommandLine& o) {
    long frames = -1;
    if (o.frames) frames = *o.frames;
    else if (o.seconds) frames = static_cast<long>(*o.seconds / o.dt + 0.5);
    for (long i = 0; (frames < 0 || i < frames) && !Application::quitRequested(); ++i) engine.RunFrame(o.dt);
    return 0;
}

}  // namespace

void NameTheGame() {
    AppIdentity::Set({.title = "Velmora Drive",
                      .organisation = "Velmora Games",
                      .application = "Velmora Drive",
                      .installName = "velmora-drive",
                      .userAgent = "VelmoraDrive/" VELMORA_VERSION});
}

int RunApp(const CommandLine& o) {
    NameTheGame();
    RegisterScenes();
    RegisterGameProbes();
    // Checked before anything is opened: a mistyped scene ends the run at once.
    if (!o.scene.empty() && !SceneExists(o.scene)) {
        std::fprintf(stderr, "velmora-drive: there is no scene %s\n", o.scene.c_str());
        return 2;
    }

    const std::string folder = DataFolder(o.dataDir);
    SetPersistentDataPath(folder);
    Log::OpenFile(o.logFile.empty() ? folder + "velmora-drive.log" : o.logFile);
    Log::Info("Velmora Drive " VELMORA_VERSION " starting; data in " + folder + ", resources in " + TextResources::root());

    SettingsStore store(SettingsPath(folder));
    Prefs::Use(&store);

    auto hostOwned = std::make_unique<DesktopHost>(DesktopHostConfig::Load(o.hostConfig), GameHostMethods());
    DesktopHost* host = hostOwned.get();
    HostBridge::Install(std::move(hostOwned));
    Reachability::SetMode(host->config().network);

    Device::SetHeadless(o.headless);
    // Headless runs on the null device; so does a desktop without sound, with a log line.
    RegisterSoundBank();
    Audio::Init(o.headless);
    Audio::SetListenerVolume(Prefs::GetFloat(Keys::sound.name, Keys::sound.def));

    World world;
    world.MakeCurrent();
    Engine engine(world);
    HostMessageSystem hostMessages(world);
    WebAnswerSystem webAnswers;
    TweenSystem tweens;
    InputEdges inputEdges;
    PhysicsWorld physics;
    physics.MakeCurrent();
    AudioSystem audio;
    UiSystem ui;  // before the renderer: its Present adds the top canvases to the draw list
    ui.SetPainting(!o.headless);
    engine.AddSystem(&hostMessages);
    engine.AddSystem(&webAnswers);
    engine.AddSystem(&physics);
    engine.AddSystem(&tweens);
    engine.AddSystem(&audio);
    engine.AddSystem(&ui);
    engine.AddSystem(&inputEdges);
    Input::SetScreenSize(o.width, o.height);
    FollowLanguage(*DesktopOverlay::Install(world, *host));

    RequestFirstScene(o.scene);

    std::unique_ptr<WindowedSession> windowed;
    if (!o.headless) windowed = WindowedSession::Open(engine, o);

    int code = 0;
    if (!o.headless && !windowed) {
        code = 1;
    } else if (!o.script.empty()) {
        ScriptRunner runner(engine, o.dt, host);
        AddUiCommands(runner);
        AddScreenshotCommand(runner, windowed.get());
        code = runner.RunFile(o.script);
    } else if (o.headless) {
        code = RunHeadless(engine, o);
    } else {
        code = windowed->Run(o);
    }
    if (!o.screenshot.empty() && (o.headless || windowed)) {
        if (!windowed) Log::Error("--screenshot: no renderer headless");
        if (!windowed || !windowed->SaveScreenshot(o.screenshot)) code = code ? code : 1;
    }
    windowed.reset();

    world.ClearScene();
    Audio::Shutdown();
    Prefs::Use(nullptr);
    HostBridge::Install(nullptr);
    Reachability::Shutdown();
    return code;
}

}  // namespace vd
