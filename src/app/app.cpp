/*
 * Builds a whole run of the game, drives it and closes it. RunApp checks the requested scene, then
 * StartServices sets up the data folder, log, settings, host and audio, and StartWorld registers
 * the engine systems and requests the first scene. Frames then come from a script, from the
 * headless loop or from the window, and all three end in FinishRun. AppRun holds the shared state
 * and is kept alive by shared pointers for as long as a window may still call back.
 */
#include "app/app.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <optional>

#include "app/probes.h"
#include "app/save_notice.h"
#include "app/script.h"
#include "app/script_ui.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "app/windowed.h"
#include "ads/ad_manager.h"
#include "localization/ad_overlay_captions.h"
#include "platform/core/app_identity.h"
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

// The whole text has to be a number: "3" gives 3, while "3a" stops at the a and is taken as a
// name. An empty text or a number too large for int is no index either.
std::optional<int> BuildIndex(const std::string& scene) {
    int index = 0;
    auto [p, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (ec == std::errc() && p == scene.data() + scene.size()) return index;
    return std::nullopt;
}

// A text that reads as a number is looked up as an index alone, so a scene actually named "3"
// would not be found by its name.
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
    // -1 means no limit: the loop then runs until the game asks to quit. An explicit frame count
    // wins over seconds.
    long frames = -1;
    if (o.frames) frames = *o.frames;
    else if (o.seconds) frames = static_cast<long>(*o.seconds / o.dt + 0.5);
    for (long i = 0; (frames < 0 || i < frames) && !Application::quitRequested(); ++i) engine.RunFrame(o.dt);
    return 0;
}

// Everything a run uses. It lives on the heap: in the browser the frames go on after RunApp's
// own stack frame is gone.
struct AppRun {
    CommandLine options;
    std::unique_ptr<SettingsStore> store;
    // Borrowed: StartServices hands the host itself to HostBridge, so this pointer must not be
    // used once FinishRun has installed null there.
    DesktopHost* host = nullptr;
    // Declared before the engine and the message system, which are built from it: members are
    // constructed in this order and destroyed in reverse.
    World world;
    Engine engine{world};
    HostMessageSystem hostMessages{world};
    WebAnswerSystem webAnswers;
    TweenSystem tweens;
    InputEdges inputEdges;
    PhysicsWorld physics;
    AudioSystem audio;
    UiSystem ui;  // before the renderer: its Present adds the top canvases to the draw list
    std::unique_ptr<WindowedSession> windowed;
};

// The order matters: the default log lies in the data folder, Prefs needs the store, the network
// mode comes from the host's config, and the volume is read through Prefs.
void StartServices(AppRun& run) {
    const CommandLine& o = run.options;
    const std::string folder = DataFolder(o.dataDir);
    SetPersistentDataPath(folder);
    Log::OpenFile(o.logFile.empty() ? folder + "velmora-drive.log" : o.logFile);
    Log::Info("Velmora Drive " VELMORA_VERSION " starting; data in " + folder + ", resources in " + TextResources::root());

    run.store = std::make_unique<SettingsStore>(SettingsPath(folder), Keys::AllStored());
    Prefs::Use(run.store.get());

    // A test harness (or a packager) gives every run a config without naming it on each command.
    std::string hostConfig = o.hostConfig;
    // The command line wins; the environment variable counts only when no config was named there.
    if (const char* fromEnv = std::getenv("VELMORA_HOST_CONFIG"); hostConfig.empty() && fromEnv) hostConfig = fromEnv;
    auto hostOwned = std::make_unique<DesktopHost>(DesktopHostConfig::Load(hostConfig), GameHostMethods());
    // Taken before the move below, which leaves hostOwned empty.
    run.host = hostOwned.get();
    HostBridge::Install(std::move(hostOwned));
    Reachability::SetMode(run.host->config().network);

    Device::SetHeadless(o.headless);
    if (o.seed) Device::SeedRandom(*o.seed);
    // Headless runs on the null device; so does a desktop without sound, with a log line.
    RegisterSoundBank();
    Audio::Init(o.headless);
    Audio::SetListenerVolume(Prefs::GetFloat(Keys::sound.name, Keys::sound.def));
}

void StartWorld(AppRun& run) {
    const CommandLine& o = run.options;
    run.world.MakeCurrent();
    run.physics.MakeCurrent();
    run.ui.SetPainting(!o.headless);
    Engine& engine = run.engine;
    // The engine is given addresses of AppRun's members, so that object must stay in place while
    // frames run. The UI is added before the window session opens below, as its place ahead of the
    // renderer requires.
    engine.AddSystem(&run.hostMessages);
    engine.AddSystem(&run.webAnswers);
    engine.AddSystem(&run.physics);
    engine.AddSystem(&run.tweens);
    engine.AddSystem(&run.audio);
    engine.AddSystem(&run.ui);
    engine.AddSystem(&run.inputEdges);
    Input::SetScreenSize(o.width, o.height);
    FollowLanguage(*DesktopOverlay::Install(run.world, *run.host));
    SaveNotice::Install(run.world);

    RequestFirstScene(o.scene);
    if (!o.headless) run.windowed = WindowedSession::Open(engine, o);
}

// The end of a run: the screenshot asked for, then everything closed in order.
int FinishRun(AppRun& run, int code) {
    const CommandLine& o = run.options;
    if (!o.screenshot.empty() && (o.headless || run.windowed)) {
        if (!run.windowed) Log::Error("--screenshot: no renderer headless");
        // A failed screenshot turns a result of 0 into 1 but does not hide an earlier failure: a
        // script that ended with 3 still returns 3.
        if (!run.windowed || !run.windowed->SaveScreenshot(o.screenshot)) code = code ? code : 1;
    }
    // The window goes after the screenshot, which needs it. The scene is cleared while audio,
    // Prefs and the host are still installed, so components that are being torn down can still
    // reach them.
    run.windowed.reset();

    run.world.ClearScene();
    Audio::Shutdown();
    Prefs::Use(nullptr);
    HostBridge::Install(nullptr);
    Reachability::Shutdown();
    return code;
}

}  // namespace

void NameTheGame() {
    // VELMORA_VERSION has to be a string literal: it is joined to the text before it at compile
    // time.
    AppIdentity::Set({.title = "Velmora Drive",
                      .organisation = "Velmora Games",
                      .application = "Velmora Drive",
                      .installName = "velmora-drive",
                      .userAgent = "VelmoraDrive/" VELMORA_VERSION});
}

// Returns 2 for an unknown scene and 1 when the window could not be opened; otherwise the code
// comes from the script or the run. Scenes have to be registered before SceneExists can find any.
int RunApp(const CommandLine& o) {
    NameTheGame();
    RegisterScenes();
    RegisterGameProbes();
    // Checked before anything is opened: a mistyped scene ends the run at once.
    if (!o.scene.empty() && !SceneExists(o.scene)) {
        std::fprintf(stderr, "velmora-drive: there is no scene %s\n", o.scene.c_str());
        return 2;
    }

    auto run = std::make_shared<AppRun>();
    // A copy, because o belongs to the caller and may be gone while later frames still read the
    // options.
    run->options = o;
    StartServices(*run);
    StartWorld(*run);

    if (!o.headless && !run->windowed) return FinishRun(*run, 1);
    // A script runs with or without a window; headless, the screenshot command gets a null
    // session.
    if (!o.script.empty()) {
        ScriptRunner runner(run->engine, o.dt, run->host);
        AddUiCommands(runner);
        AddScreenshotCommand(runner, run->windowed.get());
        int code = runner.RunFile(o.script);
        return FinishRun(*run, code);
    }
    if (o.headless) return FinishRun(*run, RunHeadless(run->engine, o));
    // The window's frames may outlive this call (the browser's do): the run goes with them.
    auto result = std::make_shared<int>(0);
    WindowedSession& windowed = *run->windowed;
    // The lambda holds its own shares of result and run, so both still exist if it is called after
    // RunApp has returned. It is mutable so that it can give up its share of run at the end.
    windowed.Run(run->options, [result, run](int code) mutable {
        *result = FinishRun(*run, code);
        run.reset();
    });
    // The real exit code if the window's run has already finished, and 0 if its frames go on after
    // this return.
    return *result;
}

}  // namespace vd
