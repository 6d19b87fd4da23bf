/*
 * Pins the rules that game components rely on: when hooks run, when scene loads and destruction
 * take effect, what finds and handles return, and how transforms combine. Most tests build objects
 * or register a scene, run a counted number of frames and compare the journal of hooks. Loads are
 * queued and destruction is deferred, so many checks stand on both sides of a frame to show the
 * old state still holding and then gone.
 */
#include <algorithm>

#include "core_fixture.h"

using namespace vd;

namespace {
// A missing entry gives the size of the list, past every real position, so a "less than" check on
// it as the left side fails.
std::size_t IndexOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<std::size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}
}  // namespace

TEST_F(CoreTest, EverySceneAwakeAndOnEnableComeBeforeAnyStart) {
    Journal j;
    SceneManager::Register("Level", 2, [&](World& w) {
        for (const char* n : {"a", "b", "c"}) w.CreateObject(n)->AddComponent<Recorder>(j);
    });
    SceneManager::LoadScene(2);
    Frames(1);
    std::vector<std::string> expected = {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "c:Awake",
                                         "c:OnEnable", "a:Start", "b:Start", "c:Start"};
    ASSERT_GE(j.lines.size(), expected.size());
    // Only the first nine lines are compared, three hooks for each of three objects, because the
    // same frame goes on to log updates.
    EXPECT_EQ(std::vector<std::string>(j.lines.begin(), j.lines.begin() + 9), expected);
    EXPECT_EQ(SceneManager::activeSceneName(), "Level");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 2);
}

// A spawner makes objects from its Awake; they wake in the same pass and still start only
// after every Awake of the scene.
class Spawner : public Component {
public:
    explicit Spawner(Journal& j) : j_(j) {}
    void Awake() override {
        // A local reference lets the builder capture the journal itself instead of this component.
        Journal& j = j_;
        Instantiate([&j] {
            GameObject* o = GameObject::Create("spawned");
            o->AddComponent<Recorder>(j);
            return o;
        }, nullptr, Vec3(1, 2, 3), QuatIdentity());
    }

private:
    Journal& j_;
};

TEST_F(CoreTest, ObjectsSpawnedDuringAwakeWakeBeforeAnyStart) {
    Journal j;
    SceneManager::Register("Level", SceneManager::kNoBuildIndex, [&](World& w) {
        w.CreateObject("spawner")->AddComponent<Spawner>(j);
        w.CreateObject("late")->AddComponent<Recorder>(j);
    });
    SceneManager::LoadScene("Level");
    Frames(1);
    auto firstStart = IndexOf(j.lines, "late:Start");
    EXPECT_LT(IndexOf(j.lines, "spawned:Awake"), firstStart);
    // The spawner comes first in the scene, so its object must still hold back its Start until the
    // later object has woken.
    EXPECT_LT(IndexOf(j.lines, "late:Awake"), IndexOf(j.lines, "spawned:Start"));
    GameObject* spawned = GameObject::Find("spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->transform().position(), Vec3(1, 2, 3));
}

TEST_F(CoreTest, HooksOfOneFrameRunInFrameOrder) {
    Journal j;
    SceneManager::Register("S", 0, [&](World& w) { w.CreateObject("o")->AddComponent<Recorder>(j, true); });
    SceneManager::LoadScene(0);
    // A frame as long as one physics step of 0.02 s, so FixedUpdate appears once, after Start and
    // before Update.
    Frames(1, 0.02);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"o:Awake", "o:OnEnable", "o:Start", "o:FixedUpdate",
                                                 "o:Update", "o:LateUpdate"}));
}

TEST_F(CoreTest, ALoadTakesEffectAtTheStartOfTheNextFrame) {
    Journal j;
    int loads = 0;
    SceneManager::Register("A", 0, [&](World& w) { ++loads; w.CreateObject("inA")->AddComponent<Recorder>(j); });
    SceneManager::Register("B", 1, [&](World& w) { ++loads; w.CreateObject("inB"); });
    SceneManager::LoadScene(0);
    Frames(1);
    SceneManager::LoadScene("B");
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    ASSERT_NE(GameObject::Find("inA"), nullptr);  // still there until the next frame begins
    Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    EXPECT_EQ(j.Count("inA:OnDisable"), 1);
    EXPECT_EQ(j.Count("inA:OnDestroy"), 1);
    // Each builder ran once: asking for B does not build it early, and A is not built again.
    EXPECT_EQ(loads, 2);
}

TEST_F(CoreTest, AnUnregisteredSceneKeepsTheCurrentOne) {
    SceneManager::Register("A", 0, [](World& w) { w.CreateObject("inA"); });
    SceneManager::LoadScene(0);
    Frames(1);
    // The plus turns each lambda into a plain function pointer, which gives the list a single type
    // for the load by index and the load by name.
    for (auto load : {+[] { SceneManager::LoadScene(7); }, +[] { SceneManager::LoadScene("Night"); }}) {
        load();
        Frames(1);
        EXPECT_EQ(SceneManager::activeSceneName(), "A");
        EXPECT_NE(GameObject::Find("inA"), nullptr);
        EXPECT_FALSE(SceneManager::loadPending());
    }
}

class Counter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST_F(CoreTest, SurvivorsKeepTheirStateAcrossLoads) {
    SceneManager::Register("A", 0, [](World& w) { w.CreateObject("scenery"); });
    SceneManager::Register("B", 1, [](World& w) { w.CreateObject("other"); });
    SceneManager::LoadScene(0);
    Frames(1);
    GameObject* keeper = GameObject::Create("keeper");
    auto* counter = keeper->AddComponent<Counter>();
    GameObject* child = GameObject::Create("child", keeper);
    // Called on the child on purpose: the counter sits on the parent, which survives only if the
    // mark reaches the root.
    DontDestroyOnLoad(child);  // marks the whole hierarchy, from its root
    Frames(3);
    Handle<Counter> h = counter->HandleAs<Counter>();
    SceneManager::LoadScene(1);
    Frames(2);
    ASSERT_TRUE(h);
    // Three frames before the load and two after it. The load happens at the start of a frame, and
    // the survivor still gets its update in that same frame.
    EXPECT_EQ(h->updates, 5);
    EXPECT_NE(GameObject::Find("keeper/child"), nullptr);
    EXPECT_EQ(GameObject::Find("scenery"), nullptr);
}

TEST_F(CoreTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Journal j;
    GameObject* parent = world.CreateObject("parent");
    parent->AddComponent<Recorder>(j);
    world.CreateObject("kid", parent)->AddComponent<Recorder>(j);
    Frames(1);
    Handle<GameObject> hp = parent->handle();
    // Destroyed from inside an Update: its own Update still finished, the rest of the frame
    // sees it as gone from finds, and the hooks run once at the end.
    class Killer : public Component {
    public:
        GameObject* target = nullptr;
        // Starts as true, so a false later proves that the find ran and came back empty.
        bool sawItAfter = true;
        void Update() override {
            if (!target) return;
            Destroy(target);
            // Cleared so that the next frame does not destroy the same pointer again after the
            // object is gone.
            target = nullptr;
            sawItAfter = GameObject::Find("parent") != nullptr;
        }
    };
    auto* killer = world.CreateObject("killer")->AddComponent<Killer>();
    killer->target = parent;
    Frames(1);  // killer starts this frame and kills
    EXPECT_FALSE(killer->sawItAfter);
    EXPECT_FALSE(hp);
    EXPECT_EQ(j.Count("parent:OnDestroy"), 1);
    EXPECT_EQ(j.Count("kid:OnDestroy"), 1);
    EXPECT_EQ(j.Count("parent:OnDisable"), 1);
    Frames(2);
    EXPECT_EQ(j.Count("parent:OnDestroy"), 1);
    // Only the killer is left; the kid went with its parent without being destroyed by name.
    EXPECT_EQ(world.objects().size(), 1u);
}

TEST_F(CoreTest, ActivationDrivesEnableDisableAndDefersAwake) {
    Journal j;
    GameObject* panel = world.CreateObject("panel");
    // Switched off before the recorder is added, so that adding it cannot wake it.
    panel->SetActive(false);
    panel->AddComponent<Recorder>(j);
    GameObject* button = world.CreateObject("button", panel);
    button->AddComponent<Recorder>(j);
    Frames(1);
    EXPECT_TRUE(j.lines.empty()) << "an inactive object neither wakes nor starts";
    panel->SetActive(true);
    // Activation runs these hooks at once, parent before child, with no frame in between. Start is
    // not among them; it waits for a frame.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"panel:Awake", "panel:OnEnable", "button:Awake", "button:OnEnable"}));
    EXPECT_TRUE(button->activeInHierarchy());
    j.lines.clear();
    // Switched off again before any frame has run, so the panel has woken but not yet started.
    panel->SetActive(false);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"panel:OnDisable", "button:OnDisable"}));
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(button->activeInHierarchy());
    j.lines.clear();
    Frames(1);
    EXPECT_TRUE(j.Only("Update").empty());
    EXPECT_TRUE(j.Only("Start").empty()) << "Start waits until the object is active again";
    panel->SetActive(true);
    Frames(1);
    EXPECT_EQ(j.Count("panel:Start"), 1);
    // The journal was cleared after the first waking, so a count of 0 means the second activation
    // did not repeat it.
    EXPECT_EQ(j.Count("panel:Awake"), 0) << "Awake runs once per life";
}

TEST_F(CoreTest, FindByNamePathTagAndType) {
    GameObject* a = world.CreateObject("Levelfinish");
    GameObject* r = world.CreateObject("Restart", a);
    GameObject* other = world.CreateObject("Restart");
    other->SetTag("Player");
    auto* counter = r->AddComponent<Counter>();
    Frames(1);
    EXPECT_EQ(GameObject::Find("Levelfinish/Restart"), r);
    EXPECT_EQ(GameObject::Find("Restart"), r) << "first match in scene order";
    EXPECT_EQ(GameObject::FindWithTag("Player"), other);
    EXPECT_EQ(FindObjectOfType<Counter>(), counter);
    EXPECT_EQ(a->transform().Find("Restart"), &r->transform());
    a->SetActive(false);
    // The first match is itself still switched on; it is skipped because its parent is off.
    EXPECT_EQ(GameObject::Find("Restart"), other) << "inactive objects are skipped";
    // The second argument lets the search include inactive objects, which the plain find leaves
    // out.
    EXPECT_EQ(world.FindPath("Levelfinish/Restart", true), r);
    EXPECT_EQ(FindObjectOfType<Counter>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Counter>(true), counter);
    EXPECT_EQ(GameObject::Find("Nope/Restart"), nullptr);
}

TEST_F(CoreTest, HandlesReadEmptyOnceTheTargetIsGone) {
    GameObject* o = world.CreateObject("o");
    auto* c = o->AddComponent<Counter>();
    Handle<GameObject> ho = o->handle();
    Handle<Counter> hc = c->HandleAs<Counter>();
    Handle<Component> base = hc;
    // A handle to the base type can be cast back to the exact component, and the cast gives an
    // empty result once the target is gone.
    EXPECT_EQ(HandleCast<Counter>(base).get(), c);
    Destroy(o);
    EXPECT_TRUE(ho) << "still alive until the end of the frame";
    Frames(1);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hc);
    EXPECT_EQ(hc.get(), nullptr);
    EXPECT_EQ(HandleCast<Counter>(base).get(), nullptr);
    // This stays true after the target's death, so it cannot tell whether the target is alive;
    // test the handle itself or get() for that.
    EXPECT_TRUE(hc.bound());
}

TEST_F(CoreTest, DestroyingOneComponentKeepsTheObject) {
    Journal j;
    GameObject* o = world.CreateObject("o");
    auto* rec = o->AddComponent<Recorder>(j);
    auto* counter = o->AddComponent<Counter>();
    Frames(1);
    Destroy(rec);
    Frames(1);
    EXPECT_EQ(j.Count("o:OnDestroy"), 1);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(o->GetComponent<Counter>(), counter);
    // One update in each of the two frames: losing a neighbour does not cost the counter a turn.
    EXPECT_EQ(counter->updates, 2);
}

namespace {
// Notes each frame hook it overrides, through a base between it and Component for LateUpdate.
class LateNoter : public Component {
public:
    explicit LateNoter(Journal& j) : j_(j) {}
    void LateUpdate() override { j_.lines.push_back(name() + ":LateUpdate"); }

protected:
    Journal& j_;
};
// Takes LateUpdate from its base without declaring it, the case a check of the class's own members
// alone would miss.
class UpdateAndLateNoter : public LateNoter {
public:
    using LateNoter::LateNoter;
    void Update() override { j_.lines.push_back(name() + ":Update"); }
};
class GuiNoter : public Component {
public:
    explicit GuiNoter(Journal& j) : j_(j) {}
    void OnGUI() override { j_.lines.push_back(name() + ":OnGUI"); }

private:
    Journal& j_;
};
class Silent : public Component {};
}  // namespace

TEST(FrameHooks, AClassCountsAsOverridingWhatItOrABaseBelowComponentDeclares) {
    // These are settled at compile time from the types alone. Recorder counts for FixedUpdate even
    // when its flag keeps it quiet, and hooks such as Awake and OnEnable add nothing to the mask.
    static_assert(FrameHooksOf<Silent>() == 0);
    static_assert(FrameHooksOf<LateNoter>() == kHookLateUpdate);
    static_assert(FrameHooksOf<UpdateAndLateNoter>() == (kHookUpdate | kHookLateUpdate));
    static_assert(FrameHooksOf<GuiNoter>() == kHookOnGUI);
    static_assert(FrameHooksOf<Recorder>() == (kHookFixedUpdate | kHookUpdate | kHookLateUpdate));
}

TEST_F(CoreTest, FrameHooksReachOnlyTheirOverridersInCreationOrder) {
    Journal j;
    // Interleaved so that each hook's list has gaps where the others' components sit.
    world.CreateObject("a")->AddComponent<UpdateAndLateNoter>(j);
    world.CreateObject("b")->AddComponent<Silent>();
    world.CreateObject("c")->AddComponent<GuiNoter>(j);
    world.CreateObject("d")->AddComponent<LateNoter>(j);
    GameObject* e = world.CreateObject("e");
    e->AddComponent<UpdateAndLateNoter>(j);
    Frames(1);
    // Each hook goes through all its components before the next hook begins, so e's Update comes
    // before a's LateUpdate.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a:Update", "e:Update", "a:LateUpdate", "d:LateUpdate",
                                                 "e:LateUpdate", "c:OnGUI"}));
    // A destroyed component leaves its hooks' lists with it; the others keep their order.
    j.lines.clear();
    // Called between frames, yet neither of the next two frames may reach this object's hooks,
    // although it is removed only at the end of the first.
    Destroy(world.FindPath("a"));
    Frames(2);
    // The colon keeps LateUpdate lines out of this list.
    EXPECT_EQ(j.Only(":Update"), (std::vector<std::string>{"e:Update", "e:Update"}));
    EXPECT_EQ(j.Only(":LateUpdate"), (std::vector<std::string>{"d:LateUpdate", "e:LateUpdate", "d:LateUpdate", "e:LateUpdate"}));
}

TEST(Transform, WorldPoseFollowsParentsAndSetParentKeepsIt) {
    World w;
    w.MakeCurrent();
    GameObject* car = w.CreateObject("car");
    GameObject* wheel = w.CreateObject("wheel", car);
    // The parent moves only after this, so the world position must be worked out from the parent's
    // later pose. Turned 90 degrees, the local 2 along Z adds to x, 10 + 2 = 12, and the local 1
    // along X becomes -1 in z.
    wheel->transform().SetLocalPosition({1, 0, 2});
    car->transform().SetPosition({10, 0, 0});
    car->transform().SetEulerAngles({0, 90, 0});
    Vec3 p = wheel->transform().position();
    EXPECT_NEAR(p.x, 12, 1e-4);  // +Z turned 90 degrees about Y points along +X
    EXPECT_NEAR(p.z, -1, 1e-4);
    EXPECT_NEAR(car->transform().forward().x, 1, 1e-5);
    // With true the world position is kept, so the local one has to be rewritten as the parent
    // goes away.
    wheel->transform().SetParent(nullptr, true);
    EXPECT_NEAR(glm::distance(wheel->transform().position(), p), 0, 1e-4);
    Vec3 e = car->transform().eulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-3);
    // Round trip of euler angles through a rotation.
    for (Vec3 d : {Vec3(10, 20, 30), Vec3(350, 5, 180), Vec3(0, 270, 0), Vec3(45, 0, 300)}) {
        Quat q = EulerDegrees(d);
        Quat back = EulerDegrees(ToEulerDegrees(q));
        // Compares rotations instead of angles, since different triples can mean the same turn, as
        // 350 and -10 do. A quaternion and its negative are also the same rotation, hence the
        // absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5) << d.x << "," << d.y << "," << d.z;
    }
}
