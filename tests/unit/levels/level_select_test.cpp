/*
 * Drives the level-select buttons and the components that act on their choice in a test world,
 * stepping frames by hand. A button press writes a static selected index and asks for a scene; the
 * spawners later read that index, and on the city map the Menu mode flags, to decide what to
 * place. These statics and the scene registry outlive a world, so the fixture sets them before
 * each test. Tests that loop over cases clear the scene, set the statics and fill in the
 * component's fields before running a frame, because the components act on them as they start.
 */
#include <gtest/gtest.h>

#include "../physics/physics_fixture.h"
#include "cameras/camera_controller.h"
#include "content/parking_content.h"
#include "levels/level_buttons.h"
#include "levels/level_spawners.h"
#include "menu/menu.h"
#include "platform/render/camera.h"
#include "track/track_triggers.h"

using namespace vd;

namespace {

class LevelSelectTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Scenes registered elsewhere are dropped first, so a load can only find the empty
        // builders below. With those, a load changes the active scene's name and builds nothing.
        SceneManager::ClearRegistry();
        for (const char* name : {"Parking", "Lap", "Ramp", "Free_0", "Free_1"}) {
            SceneManager::Register(name, SceneManager::kNoBuildIndex, [](World&) {});
        }
        SceneManager::Register("Menu", 0, [](World&) {});
        // 5 is neither the cleared value -1 nor an index the button tests expect, so a choice that
        // was not cleared or not written shows up.
        Level_Park::selectedLeveL_park = Level_Career::selectedLeveL_career = Level_Cp::selectedLeveL_cp = 5;
        Menu::career = Menu::checkpoint = false;
    }
    void TearDown() override {
        SceneManager::ClearRegistry();
        SceneManager::Reset();
        // -1 stands for no choice. Lap and ramps are cleared here too, though SetUp leaves them
        // alone, since a screen under test may have written them.
        Level_Park::selectedLeveL_park = Level_Career::selectedLeveL_career = Level_Cp::selectedLeveL_cp = -1;
        Level_Lap::selectedLeveL_lap = Level_Ramps::selectedLeveL_ramps = -1;
        PhysicsTest::TearDown();
    }
    // The object's name is the input under test: the button takes its index from it, so "7"
    // chooses 6.
    template <class T>
    T* Button(const char* name) {
        GameObject* b = world.CreateObject(name);
        return b->AddComponent<T>();
    }
};

}  // namespace

TEST_F(LevelSelectTest, AButtonChoosesTheIndexBelowItsNumberAndLoadsItsScene) {
    GameObject* loading = world.CreateObject("loading");
    loading->SetActive(false);
    auto* seven = Button<Level_Park>("7");
    seven->loading = loading->handle();
    // The start has to run before the press; a screen starting afterwards would wipe the index
    // that Bas just wrote.
    Frames(1);
    EXPECT_EQ(Level_Park::selectedLeveL_park, -1) << "the screen starting clears the choice";
    seven->Bas();
    EXPECT_EQ(Level_Park::selectedLeveL_park, 6);
    EXPECT_TRUE(loading->activeSelf());
    Frames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Parking");
}

TEST_F(LevelSelectTest, CityMapsGoByTheIndexParityAndTheScreenSetsTheModeFlags) {
    struct Case { const char* button; int index; const char* scene; };
    // An even index loads Free_1 and an odd one Free_0: button "1" gives 0, "2" gives 1 and "40"
    // gives 39. "start" holds no number, so the index stays -1, which is not even and also goes to
    // Free_0.
    const Case cases[] = {{"1", 0, "Free_1"}, {"2", 1, "Free_0"}, {"40", 39, "Free_0"}, {"start", -1, "Free_0"}};
    for (const Case& c : cases) {
        world.ClearScene();
        // Three cases in a row expect Free_0, so without this reset the scene left by the case
        // before could pass for a new load.
        SceneManager::Reset();
        auto* b = Button<Level_Career>(c.button);
        Frames(1);
        EXPECT_TRUE(Menu::career);
        EXPECT_FALSE(Menu::checkpoint);
        b->Bas();
        EXPECT_EQ(Level_Career::selectedLeveL_career, c.index) << c.button;
        Frames(2);
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene) << c.button;
    }
    // The loop leaves career set, so this shows that the checkpoint screen clears the other mode's
    // flag as well as setting its own.
    world.ClearScene();
    Button<Level_Cp>("3");
    Frames(1);
    EXPECT_FALSE(Menu::career);
    EXPECT_TRUE(Menu::checkpoint);
}

TEST_F(LevelSelectTest, TheBackKeyReturnsToTheMainMenu) {
    Button<Level_Ramps>("1");
    Frames(1);
    Input::SetKey(Key::Escape, true);
    Frames(1);
    // The key is down for a single frame and released before the scene change is awaited, so the
    // held state does not carry on in Input.
    Input::SetKey(Key::Escape, false);
    Frames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
}

TEST_F(LevelSelectTest, TheParkingSpawnerPlacesTheChosenLevelsContent) {
    ParkingLevel level;
    level.number = 12;
    level.time = 60;
    level.reward = 375;
    // The numbers are x, z and heading: the bay must turn up at (3, 0, 20), on the ground.
    level.finish = {"", 3, 20, 90};
    level.obstacles = {{"cone", 1, 2}, {"car", 6, 20, 90}};
    level.pins = {{"", 0, 5}};
    level.signs = {{"sag", 0, 8}};
    // Only slot 11, for level number 12, gets content. The other 39 prefabs stay empty and serve
    // the nothing-spawned cases below.
    std::vector<Prefab> contents(40);
    contents[11] = ParkingLevelPrefab(level);
    Level_Park::selectedLeveL_park = 11;
    world.CreateObject("spawner")->AddComponent<level_secim_park>()->lvl_park = contents;
    Frames(1);
    GameObject* finish = GameObject::Find("finish");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->transform().position(), Vec3(3, 0, 20));
    auto obstacles = GameObject::FindGameObjectsWithTag("engel");
    ASSERT_EQ(obstacles.size(), 2u);
    for (GameObject* o : obstacles) EXPECT_NE(o->GetComponent<BoxCollider>(), nullptr);
    ASSERT_NE(FindObjectOfType<DestroyPin>(), nullptr);
    EXPECT_FLOAT_EQ(FindObjectOfType<DestroyPin>()->timer, 60);
    ASSERT_NE(FindObjectOfType<LevelMoney>(), nullptr);
    EXPECT_EQ(FindObjectOfType<LevelMoney>()->levelMoney, 375);
    EXPECT_NE(GameObject::Find("yon_sag"), nullptr);

    // No choice, or an index with no content: nothing is spawned.
    for (int index : {-1, 3, 40}) {
        world.ClearScene();
        Level_Park::selectedLeveL_park = index;
        world.CreateObject("spawner")->AddComponent<level_secim_park>()->lvl_park = contents;
        Frames(1);
        EXPECT_EQ(GameObject::Find("finish"), nullptr) << index;
    }
}

// Runs the real content through the same spawner, so a level whose data lacks a bay, obstacles or
// a pin is named by its index.
TEST_F(LevelSelectTest, EveryShippedParkingLevelSpawnsABayObstaclesAndAPin) {
    std::vector<Prefab> contents = ParkingLevelPrefabs();
    ASSERT_EQ(contents.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        world.ClearScene();
        Level_Park::selectedLeveL_park = i;
        world.CreateObject("spawner")->AddComponent<level_secim_park>()->lvl_park = contents;
        Frames(1);
        EXPECT_NE(GameObject::Find("finish"), nullptr) << i;
        EXPECT_FALSE(GameObject::FindGameObjectsWithTag("engel").empty()) << i;
        EXPECT_NE(FindObjectOfType<DestroyPin>(), nullptr) << i;
    }
}

TEST_F(LevelSelectTest, TheCityMapRunsTheChosenModesControllerAndContent) {
    // The lambda keeps a copy of the name pointer, which stays valid because the callers pass
    // string literals. The named object appears only when the prefab is spawned.
    auto make = [](const char* name) { return Prefab([name] { return GameObject::Create(name); }); };
    struct Case { bool career, checkpoint; const char* content; bool cpIcon, spawnerShown, cpShown, careerShown; float far; };
    const Case cases[] = {
        {false, true, "checkpointLevel", true, false, true, false, 198},
        {true, false, "careerLevel", false, true, false, true, 210},
        {false, false, nullptr, false, false, true, true, 1000},  // no mode: the map as it stands
    };
    for (const Case& c : cases) {
        world.ClearScene();
        Menu::career = c.career;
        Menu::checkpoint = c.checkpoint;
        // Both modes choose index 2, the third prefab of each list, so the flags alone decide
        // which content appears.
        Level_Cp::selectedLeveL_cp = 2;
        Level_Career::selectedLeveL_career = 2;
        GameObject* spawner = world.CreateObject("spawner");
        // The spawner starts hidden and both managers shown. That is the state the no-mode case
        // expects to find untouched, along with the camera's far plane of 1000.
        spawner->SetActive(false);
        GameObject* cp = world.CreateObject("gameManager_cp");
        GameObject* career = world.CreateObject("gameManager_career");
        auto* cam = world.CreateObject("cam")->AddComponent<Camera>();
        auto* s = world.CreateObject("level_secimi")->AddComponent<level_secimi>();
        s->lvl_checkpoint = {make("x"), make("y"), make("checkpointLevel")};
        s->lvl_career = {make("x"), make("y"), make("careerLevel")};
        s->cp_icon = make("cp");
        s->spawner = spawner->handle();
        s->gameManager_cp = cp->handle();
        s->gameManager_career = career->handle();
        s->cam = cam->HandleAs<Camera>();
        Frames(1);
        if (c.content) { EXPECT_NE(world.FindPath(c.content), nullptr) << c.content; }
        EXPECT_EQ(world.FindPath("checkpointLevel") != nullptr, c.checkpoint);
        EXPECT_EQ(world.FindPath("careerLevel") != nullptr, c.career);
        EXPECT_EQ(world.FindPath("cp") != nullptr, c.cpIcon);
        EXPECT_EQ(spawner->activeSelf(), c.spawnerShown);
        EXPECT_EQ(cp->activeSelf(), c.cpShown);
        EXPECT_EQ(career->activeSelf(), c.careerShown);
        EXPECT_FLOAT_EQ(cam->farClipPlane, c.far);
    }
    // TearDown leaves the Menu flags alone, so the test clears them itself.
    Menu::career = Menu::checkpoint = false;
}

TEST_F(LevelSelectTest, TheModesFarPlaneHoldsUnderTheGamesCameraRig) {
    // The rig sets its camera's far plane every frame from its views: the mode's distance must
    // be what it sets, not only what the camera had at the start.
    struct Case {
        bool career;
        float far;
    };
    for (const Case& c : {Case{false, 198}, Case{true, 210}}) {
        world.ClearScene();
        Menu::career = c.career;
        Menu::checkpoint = !c.career;
        GameObject* rig = world.CreateObject("CameraController");
        auto* cam = world.CreateObject("Main Camera", rig)->AddComponent<Camera>();
        auto* controller = rig->AddComponent<CameraController>();
        // None of the rig's own distances equals 198 or 210, so the check fails if the rig's views
        // win over the mode.
        controller->farClipPlanes = {450, 450, 250};
        auto* s = world.CreateObject("level_secimi")->AddComponent<level_secimi>();
        s->cam = cam->HandleAs<Camera>();
        // Several frames give the rig time to write the far plane again after the mode has set it.
        Frames(3);
        EXPECT_FLOAT_EQ(cam->farClipPlane, c.far);
    }
    Menu::career = Menu::checkpoint = false;
}
