#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/ui_fixture.h"
#include "controls/in_car_panel.h"
#include "localization/localization_service.h"
#include "platform/core/game_object.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"

using namespace vd;

namespace {

class InCarPanelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Localization::LocalizationService::ResetSingleton();
    }
    void TearDown() override {
        world.ClearScene();
        Localization::LocalizationService::ResetSingleton();
        UiTest::TearDown();
    }
};

float Luminance(const Vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

bool Holds(const UiRect& outer, const UiRect& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x && outer.max.y >= inner.max.y;
}

// Over a white pavement a control shows by something dark round its edge, at night by something
// light: its own look, a layer stretched over it (a rim's glass) or a plate laid under it.
TEST_F(InCarPanelTest, EveryDrivingControlHasALightAndADarkEdgeSoItReadsOverAnyGround) {
    GameObject* car = world.CreateObject("Car_0");
    InCarPanel panel = BuildInCarPanel(world, canvas, car, {});
    for (const auto& o : world.objects()) o->SetActive(true);
    Frames(1);
    UiSystem::Current()->Layout();
    GameObject* control = panel.control.get();
    ASSERT_NE(control, nullptr);
    std::string faults;
    for (Button* b : control->GetComponentsInChildren<Button>(true)) {
        auto* rt = b->GetComponent<RectTransform>();
        std::vector<Vec4> edge;
        if (auto* g = b->GetComponent<UiImage>()) edge.push_back(g->color);
        for (Transform* child : b->transform().children()) {
            auto* crt = child->gameObject().GetComponent<RectTransform>();
            auto* g = child->gameObject().GetComponent<UiImage>();
            if (g && crt && crt->anchorMin == Vec2(0.0f) && crt->anchorMax == Vec2(1.0f)) edge.push_back(g->color);
        }
        // A plate: a picture on the same parent, drawn before the control, holding it.
        for (Transform* sibling : b->transform().parent()->children()) {
            if (&sibling->gameObject() == &b->gameObject()) break;
            auto* g = sibling->gameObject().GetComponent<UiImage>();
            auto* srt = sibling->gameObject().GetComponent<RectTransform>();
            if (!g || !srt || sibling->gameObject().GetComponent<Selectable>()) continue;
            UiRect plate{srt->rect().min + Vec2(sibling->localPosition()), srt->rect().max + Vec2(sibling->localPosition())};
            UiRect own{rt->rect().min + Vec2(b->transform().localPosition()), rt->rect().max + Vec2(b->transform().localPosition())};
            if (Holds(plate, own)) edge.push_back(g->color);
        }
        bool light = false, dark = false;
        for (const Vec4& c : edge) {
            light = light || (Luminance(c) > 0.5f && c.a >= 0.5f);
            dark = dark || (Luminance(c) < 0.15f && c.a >= 0.5f);
        }
        if (!light || !dark) faults += " " + b->gameObject().name() + (light ? " (no dark edge)" : dark ? " (no light edge)" : " (neither)");
    }
    EXPECT_EQ(faults, "");
}

}  // namespace
