/*
 * Checks how keyboard and gamepad move a visible focus among the controls and press them. Tests
 * place named buttons on the canvas, send input through Key and Pad, which run the frames
 * themselves, and compare the names given by Focus, Order and the clicked log. The first direction
 * key merely shows the focus, so tests spend one key press on that before they expect movement.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui_fixture.h"

using namespace vd;

class NavigationTest : public UiTest {
protected:
    Button* Make(GameObject* parent, const char* name, Vec2 at, Vec2 size = {200, 100}) {
        Button* b = CreateButton(parent, name, {{0.5f, 0.5f}, at, size}, name);
        // The lambda keeps the pointer and not the characters, so the name must still exist
        // whenever the button is pressed; string literals do.
        b->onClick.AddListener([this, name] { clicked += name; clicked += ";"; });
        return b;
    }
    // Holds the key for one frame and releases it for one, so repeated calls count as separate
    // presses. Inside the class this method hides the type of the same name, hence vd::Key.
    void Key(vd::Key k) {
        Input::SetKey(k, true);
        Frames(1);
        Input::SetKey(k, false);
        Frames(1);
    }
    void Pad(GamepadButton b) {
        Input::SetGamepadButton(b, true);
        Frames(1);
        Input::SetGamepadButton(b, false);
        Frames(1);
    }
    // Gives an empty string while the focus is hidden; visible is asked first, so focused is not
    // followed when nothing shows.
    std::string Focus() {
        const UiNavigator& n = ui.navigator();
        return n.visible() ? n.focused()->gameObject().name() : "";
    }
    // Lays out first, because candidates are judged by their rectangles on screen.
    std::vector<std::string> Order() {
        ui.Layout();
        std::vector<std::string> names;
        for (RectTransform* rt : UiNavigator::Candidates(ui.elements(), ui.eventSystem())) names.push_back(rt->gameObject().name());
        return names;
    }
    std::string clicked;
};

TEST_F(NavigationTest, OnlyWhatAFingerCouldPressNowTakesTheFocusInReadingOrder) {
    Make(canvas, "TopRight", {300, 300});
    Make(canvas, "TopLeft", {-300, 310});  // a little higher, same row
    Make(canvas, "Middle", {0, 0});
    Make(canvas, "Hidden", {0, -300})->gameObject().SetActive(false);
    Make(canvas, "Greyed", {300, -300})->interactable = false;
    Make(canvas, "Pedal", {-300, -300})->navigable = false;
    Make(canvas, "Parked", {1920, 0});  // a panel slid off screen
    Make(canvas, "Under", {600, 0});
    // A modal shade over the right of the screen covers what lies below it.
    UiImage* shade = CreateImage(canvas, "Shade", {{1, 0.5f}, {-200, 0}, {400, 1080}}, {0, 0, 0, 0.5f});
    (void)shade;
    Frames(1);
    // TopLeft comes first though it is 10 units higher than TopRight: so small a difference still
    // counts as one row, read from left to right. The shade covers the last 400 units, from x =
    // 560 on a canvas 1920 wide, and Under has its centre at 600.
    EXPECT_EQ(Order(), (std::vector<std::string>{"TopLeft", "TopRight", "Middle"}));
}

TEST_F(NavigationTest, ArrowsGoToTheNearestControlThatWayAndTabWraps) {
    // A 3x2 grid with a wide button under it.
    const char* names[2][3] = {{"A", "B", "C"}, {"D", "E", "F"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) Make(canvas, names[r][c], {(c - 1) * 300.0f, 200.0f - r * 200.0f});
    // Spans x from 0 to 500, below the columns centred at 0 and 300.
    Make(canvas, "Wide", {250, -250}, {500, 100});
    Frames(1);
    struct Step {
        vd::Key key;
        const char* lands;
    } steps[] = {
        {vd::Key::Down, "A"},  // the first key only shows the focus
        {vd::Key::Right, "B"}, {vd::Key::Right, "C"}, {vd::Key::Right, "C"},  // nothing further right
        {vd::Key::Down, "F"},  {vd::Key::Down, "Wide"}, {vd::Key::Up, "E"},   // Wide spans E and F: nearest up is E
        {vd::Key::Left, "D"},  {vd::Key::Tab, "E"},     {vd::Key::Tab, "F"},
        {vd::Key::Tab, "Wide"}, {vd::Key::Tab, "A"},  // wraps round
    };
    // The steps form one walk, each starting where the last one landed, so a new step changes what
    // the following ones should expect.
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focus(), s.lands) << "after " << KeyName(s.key);
    }
    // Key handles a single key, so Shift is held around the call.
    Input::SetKey(vd::Key::LeftShift, true);
    Key(vd::Key::Tab);
    Input::SetKey(vd::Key::LeftShift, false);
    EXPECT_EQ(Focus(), "Wide") << "Shift+Tab goes back";
}

TEST_F(NavigationTest, ReturnAndPadAPressTheFocusedControlOnlyWhileTheFocusShows) {
    Make(canvas, "One", {-200, 0});
    Make(canvas, "Two", {200, 0});
    Frames(1);
    Key(vd::Key::Return);
    EXPECT_EQ(clicked, "") << "no focus shown: Return presses nothing";
    // This press shows the focus on the first control without moving it, so the Return that
    // follows clicks One.
    Key(vd::Key::Right);
    Key(vd::Key::Return);
    EXPECT_EQ(clicked, "One;");
    Pad(GamepadButton::DpadRight);
    Pad(GamepadButton::A);
    EXPECT_EQ(clicked, "One;Two;");
    // A finger on the screen hides the focus again.
    Tap(world.FindPath("One"));
    EXPECT_EQ(Focus(), "");
    EXPECT_EQ(clicked, "One;Two;One;");
}

TEST_F(NavigationTest, TheFocusLeavesAControlThatGoesAndNeverRestsOnAGreyedOne) {
    GameObject* panelA = CreateUiObject(canvas, "PanelA", {});
    panelA->GetComponent<RectTransform>()->Stretch();
    GameObject* panelB = CreateUiObject(canvas, "PanelB", {});
    panelB->GetComponent<RectTransform>()->Stretch();
    Make(panelA, "OpenB", {0, 0});
    Make(panelB, "BFirst", {-200, 0});
    Button* second = Make(panelB, "BSecond", {200, 0});
    panelB->SetActive(false);
    Frames(1);
    Key(vd::Key::Down);
    EXPECT_EQ(Focus(), "OpenB");
    // The focused button vanishes with its panel in the same frame in which the other panel
    // appears, so the focus has to find a new home without a key press.
    panelA->SetActive(false);
    panelB->SetActive(true);
    Frames(1);
    EXPECT_EQ(Focus(), "BFirst") << "a new panel starts from its first control";
    Key(vd::Key::Right);
    EXPECT_EQ(Focus(), "BSecond");
    second->interactable = false;
    Frames(1);
    EXPECT_EQ(Focus(), "BFirst");
    // The one control to the right is greyed, so the focus stays put.
    Key(vd::Key::Right);
    EXPECT_EQ(Focus(), "BFirst");
}

TEST_F(NavigationTest, TheStickRepeatsAfterADelayAndASliderTakesLeftAndRight) {
    for (int i = 0; i < 4; ++i) Make(canvas, ("S" + std::to_string(i)).c_str(), {-450.0f + i * 300.0f, 200});
    Slider* slider = CreateSlider(canvas, "Volume", {{0.5f, 0.5f}, {0, -200}, {600, 60}}, 0, 1, 0.5f);
    Frames(1);
    Key(vd::Key::Right);  // show
    EXPECT_EQ(Focus(), "S0");
    Input::SetGamepadAxis(GamepadAxis::LeftX, 1.0f);
    Frames(1);
    EXPECT_EQ(Focus(), "S1") << "the stick moves at once";
    // Thirteen frames with the stick held, about 0.22 s, have brought a single step.
    Frames(12);  // 0.2 s held: not yet repeating
    EXPECT_EQ(Focus(), "S1");
    Frames(30);  // past the delay: one step, then more every 0.15 s, up to the last
    EXPECT_EQ(Focus(), "S3");
    // Centred before the slider takes the focus, since left and right change the value there.
    Input::SetGamepadAxis(GamepadAxis::LeftX, 0.0f);
    Frames(1);
    Key(vd::Key::Down);
    EXPECT_EQ(Focus(), "Volume");
    Key(vd::Key::Right);
    // One press moves the value by a tenth of the range from 0 to 1; the two presses back take it
    // from 0.6 to 0.4, and the focus stays on the slider.
    EXPECT_NEAR(slider->value(), 0.6f, 1e-4f);
    Key(vd::Key::Left);
    Key(vd::Key::Left);
    EXPECT_NEAR(slider->value(), 0.4f, 1e-4f);
    EXPECT_EQ(Focus(), "Volume");
}

// No frame runs between setting the button and reading the key, so the mapping has to take effect
// in Input at once.
TEST_F(NavigationTest, ThePadsBIsTheBackKey) {
    Input::SetGamepadButton(GamepadButton::B, true);
    EXPECT_TRUE(Input::GetKeyDown(vd::Key::Escape));
    Input::SetGamepadButton(GamepadButton::B, false);
    EXPECT_FALSE(Input::GetKey(vd::Key::Escape));
}

TEST_F(NavigationTest, TheFocusFrameLooksLikeNoSelectionMark) {
    Make(canvas, "A", {0, 0});
    Key(Key::Down);
    ASSERT_EQ(Focus(), "A");
    DrawList2D list;
    ui.navigator().Paint(list, 1080);
    // With no vertices the colour loop would check nothing.
    ASSERT_FALSE(list.vertices.empty());
    // The game's selection marks (the chosen steering scheme, the chosen garage item) are gold.
    const Vec4 gold{1.0f, 0.80f, 0.25f, 1};
    bool light = false, dark = false;
    for (const Vertex2D& v : list.vertices) {
        // Red sits in the lowest byte, then green, then blue. Alpha is set to 1 because colour
        // alone is compared.
        Vec4 c{(v.rgba & 0xFF) / 255.0f, ((v.rgba >> 8) & 0xFF) / 255.0f, ((v.rgba >> 16) & 0xFF) / 255.0f, 1};
        // Distance in red, green and blue: white lies about 0.78 from this gold and black about
        // 1.3, so both pass, while a yellowish tint near it fails.
        EXPECT_GT(glm::length(Vec3(c) - Vec3(gold)), 0.5f) << "a focus colour close to the selection marks' gold";
        float brightness = (c.r + c.g + c.b) / 3;
        light = light || brightness > 0.9f;
        dark = dark || brightness < 0.1f;
    }
    EXPECT_TRUE(light && dark) << "a light frame in a dark edge reads over any background";
}
