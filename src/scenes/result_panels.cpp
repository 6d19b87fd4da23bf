/*
 * Builds the win, lose and pause panels from a few shared pieces. The win and lose builders both
 * start with Frame, which makes the modal panel, its column, the title and the slot; they then add
 * their own rows and finish with ExitRow, so the order of calls is the order of rows down the
 * panel. The handlers set in ResultExits decide which buttons come into being. The returned
 * ResultPanel hands back the objects a controller fills or shows later, and AddReason puts hidden
 * lines into its slot. The pause menu shares only the column helper and the button height, and
 * calls methods of button_ic directly.
 */
#include "scenes/result_panels.h"

#include "controls/button_ic.h"
#include "localization/text_keys.h"
#include "platform/core/game_object.h"
#include "platform/ui/containers.h"
#include "platform/ui/rect_transform.h"
#include "localization/ui_kit.h"

namespace vd {
namespace {

using namespace Palette;

constexpr Vec2 kWinSize{1240, 840};
constexpr Vec2 kLoseSize{1100, 760};
constexpr float kButtonHeight = 110;

// Turns an object that already exists into a row or column, where CreateBox makes a new child for
// it.
BoxContainer* Stack(GameObject* o, bool vertical, float spacing, Margins padding = {}) {
    auto* b = o->AddComponent<BoxContainer>();
    b->vertical = vertical;
    b->spacing = spacing;
    b->padding = padding;
    return b;
}

// The backdrop and its panel, the panel a column.
ResultPanel Frame(GameObject* canvas, const char* name, Vec2 size, const char* titleKey) {
    ResultPanel p;
    p.root = CreateModalPanel(canvas, name, size, kPanel);
    // CreateModalPanel must give the backdrop a child named "Panel"; the rows are added to that
    // child, not to the backdrop.
    p.panel = &p.root->transform().Find("Panel")->gameObject();
    Stack(p.panel, true, 22, {50, 50, 45, 50});
    Want(&CreateLabel(p.panel, "Title", {}, titleKey, 84)->gameObject(), {0, 110});
    // One place under the title for what a mode adds; what stands in it is stretched over it.
    p.slot = CreateUiObject(p.panel, "Slot", {});
    // The slot itself asks for the height, so the rows below do not depend on which of its
    // children is shown.
    Want(p.slot, {0, 90});
    return p;
}

// Callers test the handler first and call this before ExitRow, which keeps the offer above the
// spacer.
Button* Offer(GameObject* column, const char* name, const char* key, const std::function<void()>& run) {
    Button* b = CreateHandlerButton(column, name, {{0.5f, 0.5f}, {0, 0}, {560, kButtonHeight}}, key, run, kOrange);
    Want(&b->gameObject(), {560, kButtonHeight}, 0, false);
    return b;
}

// The exits in one row along the panel's foot, left to right from the way out to the way on; a
// lost level offers only a new try and the menu.
void ExitRow(GameObject* column, const ResultExits& e, bool win) {
    // The spacer wants no size of its own but has weight 1, so it takes the spare height and
    // pushes the exits to the foot.
    Want(CreateUiObject(column, "Spacer", {}), {0, 0}, 1);
    GameObject* row = &CreateBox(column, "Exits", false, 24)->gameObject();
    Want(row, {0, kButtonHeight});
    struct Exit {
        const char* name;
        const char* key;
        // Points into the caller's ResultExits, which outlives the loop below. The address also
        // tells the loop which exit an entry is.
        const std::function<void()>* run;
        Vec4 color;
    };
    const Exit exits[] = {
        {"Menu", TextKeys::level_menu, &e.menu, kGrey},
        {"LevelSelect", TextKeys::level_levels, &e.levelSelect, kGrey},
        {"Restart", win ? TextKeys::level_restart : TextKeys::level_try_again, &e.restart, win ? kBlue : kGreen},
        {"NextLevel", TextKeys::level_next, &e.next, kGreen},
    };
    for (const Exit& x : exits) {
        // Compared by address, since two std::function objects cannot be compared with each other.
        const bool onward = x.run == &e.next || x.run == &e.levelSelect;
        // An empty handler gives no button, and a lost level drops "LevelSelect" and "NextLevel"
        // even when their handlers are set. With all four set, a win shows four buttons and a loss
        // shows "Menu" and "Restart".
        if (!*x.run || (!win && onward)) continue;
        Button* b = CreateHandlerButton(row, x.name, {{0.5f, 0.5f}, {0, 0}, {10, kButtonHeight}}, x.key, *x.run, x.color);
        // Equal weights make the buttons share the row. On a win panel 1240 wide, less 50 of
        // padding on either side and three gaps of 24, four buttons get 267 each.
        Want(&b->gameObject(), {180, kButtonHeight}, 1);
    }
}

}  // namespace

ResultPanel BuildWinPanel(GameObject* canvas, const char* name, const char* titleKey, const ResultExits& exits) {
    ResultPanel p = Frame(canvas, name, kWinSize, titleKey);
    BoxContainer* coinRow = CreateBox(p.panel, "Coins", false, 24);
    coinRow->mainAlign = LayoutAlign::Center;
    GameObject* coins = &coinRow->gameObject();
    Want(coins, {0, 70});
    CreateLabel(coins, "CoinsLabel", {}, TextKeys::level_coins, 44, TextAnchor::MiddleRight);
    Text* money = CreateText(coins, "giveMoney", {}, "0", 52, TextAnchor::MiddleLeft);
    money->color = kGold;
    p.giveMoney = money->HandleAs<Text>();
    // Without a bonus handler `offer` stays an empty handle, so users of the panel have to check
    // it.
    if (exits.bonus) p.offer = Offer(p.panel, "NetConnetBonus", TextKeys::level_double_reward, exits.bonus)->HandleAs<Button>();
    ExitRow(p.panel, exits, true);
    return p;
}

ResultPanel BuildLosePanel(GameObject* canvas, const char* name, const char* titleKey, const ResultExits& exits) {
    ResultPanel p = Frame(canvas, name, kLoseSize, titleKey);
    Want(&CreateLabel(p.panel, "SkipHint", {}, TextKeys::level_skip_hint, 36)->gameObject(), {0, 60});
    if (exits.skip) p.offer = Offer(p.panel, "NetConnetWin", TextKeys::level_skip, exits.skip)->HandleAs<Button>();
    ExitRow(p.panel, exits, false);
    return p;
}

// Several reasons can be added to one slot: each is stretched over the whole of it and starts
// hidden, so showing two at once would draw them over each other.
Handle<GameObject> AddReason(const ResultPanel& panel, const char* name, const char* key) {
    Text* t = CreateLabel(panel.slot, name, {}, key, 60);
    t->GetComponent<RectTransform>()->Stretch();
    t->color = {1.0f, 0.45f, 0.35f, 1};
    t->gameObject().SetActive(false);
    return H(&t->gameObject());
}

// The buttons keep `bi` as a plain pointer, so it must live as long as the menu can be clicked.
GameObject* BuildPauseMenu(GameObject* canvas, button_ic* bi) {
    GameObject* menu = CreateModalPanel(canvas, "pauseObje", {820, 750}, kPanel);
    GameObject* column = &menu->transform().Find("Panel")->gameObject();
    // The side padding leaves exactly the buttons' width: 820 - 130 - 130 = 560.
    Stack(column, true, 25, {130, 130, 40, 60});
    Want(&CreateLabel(column, "Title", {}, TextKeys::car_paused, 80)->gameObject(), {0, 110});
    struct Exit {
        const char* name;
        const char* caption;
        void (button_ic::*fn)();
        Vec4 color;
    };
    const Exit exits[] = {
        {"Continue", TextKeys::car_resume, &button_ic::Continue, kGreen},
        {"Restart_Pause", TextKeys::car_restart, &button_ic::Restart_Pause, kBlue},
        {"Garaj_Pause", TextKeys::car_garage, &button_ic::Garaj_Pause, kOrange},
        {"Ana_Menu_Pause", TextKeys::car_main_menu, &button_ic::Ana_Menu_Pause, kGrey},
    };
    for (const Exit& e : exits) {
        // Copied out so that the handler holds the member pointer by value; `exits` is gone once
        // this function returns, long before a click.
        auto fn = e.fn;
        Button* b = CreateHandlerButton(column, e.name, {{0.5f, 0.5f}, {0, 0}, {560, kButtonHeight}}, e.caption,
                                        [bi, fn] { (bi->*fn)(); }, e.color);
        b->GetComponent<UiImage>()->type = ImageType::Sliced;
        Want(&b->gameObject(), {560, kButtonHeight});
    }
    return menu;
}

}  // namespace vd
