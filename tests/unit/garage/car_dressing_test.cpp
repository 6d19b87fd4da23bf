/*
 * Dresses a car from a selection and inspects the outcome: which objects are active, what the
 * materials hold, how the wheels are set and who sits in the seat. Some tests call the dressing
 * functions on the parts directly. Others store preferences, add a component and run a frame, and
 * the component then applies what was stored. An index a category doesn't have falls back to item
 * 0, while a colour row outside its table gets a fallback tint.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "car_fixture.h"
#include "garage/car_dressing.h"
#include "garage/colour_tables.h"
#include "garage/driver_instantiate.h"
#include "garage/modifiye.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/vehicle/vehicle_controller.h"

using namespace vd;

namespace {

// The expected colour is given in bytes, as in the colour tables, and converted before the
// comparison. The fourth channel is alpha, which matters for glass and neon.
void ExpectColour(const Vec4& got, const Rgba8& want, const char* what) {
    Vec4 w = ToColor(want);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], w[i], 1e-5f) << what << " channel " << i;
}

// Returns the last style with an active rim, or -1 when there is none, and counts active rims over
// all styles. The style alone would not reveal a second one left on; a count of exactly 4 beside
// it does.
int ShownRimStyle(const PlayerCarParts& p, int* shownObjects) {
    int style = -1, shown = 0;
    for (int s = 0; s < CarCatalogue::kRimStyles; ++s) {
        for (const auto& rim : p.rims[s].jant) {
            if (rim->activeSelf()) {
                ++shown;
                style = s;
            }
        }
    }
    *shownObjects = shown;
    return style;
}

}  // namespace

// A selection index, what the car should show for it.
struct PickCase {
    int stored;
    int shown;
};

TEST_F(CarTest, DressingShowsExactlyTheSelectedItemOfEveryCategory) {
    MakeCar();
    // These four categories accept 0 to 20, so 21 is the first index to fall back to the stock
    // item.
    const PickCase cases[] = {{0, 0}, {3, 3}, {20, 20}, {21, 0}, {-1, 0}, {1000, 0}};
    for (const PickCase& c : cases) {
        CarSelection s;
        s.spoyler = s.detail = s.detailon = s.egzoz = c.stored;
        DressCar(*parts, s, WindowTable::Level);
        for (auto* items : {&parts->spoilers, &parts->details, &parts->detailOns, &parts->exhausts}) {
            EXPECT_EQ(ShownCount(*items), 1) << "stored " << c.stored;
            EXPECT_EQ(ShownIndex(*items), c.shown) << "stored " << c.stored;
        }
    }
    // Decals run one further than the other categories.
    const PickCase decals[] = {{0, 0}, {5, 5}, {21, 21}, {22, 0}, {-1, 0}};
    for (const PickCase& c : decals) {
        CarSelection s;
        s.decal = c.stored;
        DressCar(*parts, s, WindowTable::Level);
        EXPECT_EQ(ShownCount(parts->decals), 1) << "decal " << c.stored;
        EXPECT_EQ(ShownIndex(parts->decals), c.shown) << "decal " << c.stored;
    }
}

TEST_F(CarTest, DressingTwiceLeavesOnlyTheLatestItemShown) {
    MakeCar();
    CarSelection s;
    s.spoyler = 4;
    s.detail = 7;
    DressCar(*parts, s, WindowTable::Garage);
    // The second selection goes on the same car, so the items of the first have to be switched off
    // as well as the new ones on.
    s.spoyler = 9;
    s.detail = 0;
    DressCar(*parts, s, WindowTable::Garage);
    EXPECT_EQ(ShownCount(parts->spoilers), 1);
    EXPECT_EQ(ShownIndex(parts->spoilers), 9);
    EXPECT_EQ(ShownIndex(parts->details), 0);
    s.decal = 21;
    DressCar(*parts, s, WindowTable::Level);
    EXPECT_EQ(ShownIndex(parts->decals), 21);
    // An unknown decal must bring back item 0, not leave the earlier 21 in place.
    s.decal = 22;
    DressCar(*parts, s, WindowTable::Level);
    EXPECT_EQ(ShownIndex(parts->decals), 0);
}

TEST_F(CarTest, RimsShowTheFourOfTheSelectedStyleOnly) {
    MakeCar();
    const PickCase cases[] = {{0, 0}, {1, 1}, {7, 7}, {20, 20}, {25, 0}, {21, 0}, {-4, 0}};
    for (const PickCase& c : cases) {
        ShowRimStyle(*parts, c.stored);
        int shown = 0;
        EXPECT_EQ(ShownRimStyle(*parts, &shown), c.shown) << "stored " << c.stored;
        EXPECT_EQ(shown, 4) << "stored " << c.stored;
        // The count above looks at each rim's own flag only. A rim under a hidden parent would
        // pass it and still not be seen, so the whole chain of parents is checked too.
        for (int w = 0; w < 4; ++w) EXPECT_TRUE(parts->rims[c.shown].jant[w]->activeInHierarchy()) << w;
    }
}

// No preference is written here, so all the values below are the defaults, including the faint
// glass with alpha 20 and the 0.15 suspension on each wheel.
TEST_F(CarTest, ModifiyeOnAFreshInstallDressesTheStockCar) {
    MakeCar();
    car->AddComponent<Modifiye>();
    Frames(1);
    ExpectColour(parts->bodyMaterial->GetColor("_Color"), {255, 255, 255, 255}, "body");
    ExpectColour(parts->glassMaterial->GetColor("_Color"), {255, 255, 255, 20}, "glass");
    ExpectColour(parts->neonMaterial->GetColor("_TintColor"), {0, 0, 0, 0}, "neon");
    EXPECT_FALSE(parts->neon->activeSelf());
    EXPECT_EQ(parts->bodyMaterial->mainTexture().image, nullptr);
    EXPECT_EQ(parts->plateFrontText->text(), "VELMORA GAMES");
    EXPECT_EQ(parts->plateBackText->text(), "VELMORA GAMES");
    EXPECT_EQ(ShownIndex(parts->spoilers), 0);
    for (const WheelSettings& w : controller().wheelSettings) EXPECT_FLOAT_EQ(w.suspensionDistance, 0.15f);
}

TEST_F(CarTest, ModifiyePutsTheStoredLookOnTheLevelCar) {
    // The look is stored before the component's first frame, because that is when Modifiye is
    // expected to have put it on the car.
    Prefs::SetInt("renk", 2);
    Prefs::SetInt("renkCam", 7);
    Prefs::SetInt("neon", 3);
    Prefs::SetInt("cover", 5);
    Prefs::SetInt("jant", 9);
    Prefs::SetInt("spoyler", 3);
    Prefs::SetInt("egzoz", 12);
    Prefs::SetString("plaka", "34 ÇĞ 2026");
    MakeCar();
    auto* m = car->AddComponent<Modifiye>();
    Frames(1);
    ExpectColour(parts->bodyMaterial->GetColor("_Color"), {255, 0, 0, 255}, "body");
    ExpectColour(parts->glassMaterial->GetColor("_Color"), {255, 69, 0, 30}, "level glass row 7");
    ExpectColour(parts->neonMaterial->GetColor("_TintColor"), {0, 200, 0, 50}, "neon row 3");
    EXPECT_TRUE(parts->neon->activeSelf());
    EXPECT_EQ(parts->bodyMaterial->mainTexture().image, parts->covers[5]);
    // Without this, the comparison above would also pass if both the texture and the cover were
    // null.
    ASSERT_NE(parts->covers[5], nullptr);
    int shown = 0;
    EXPECT_EQ(ShownRimStyle(*parts, &shown), 9);
    EXPECT_EQ(shown, 4);
    // The bought spoiler replaces the stock lip instead of joining it.
    EXPECT_EQ(ShownCount(parts->spoilers), 1);
    EXPECT_EQ(ShownIndex(parts->spoilers), 3);
    EXPECT_EQ(ShownIndex(parts->exhausts), 12);
    EXPECT_EQ(parts->plateBackText->text(), "34 ÇĞ 2026");
    // The component also keeps what it loaded in its own fields, which have to agree with the car.
    EXPECT_EQ(m->renk_str, 2);
    EXPECT_EQ(m->camRenk_str, 7);
    EXPECT_EQ(m->plakaString, "34 ÇĞ 2026");
}

// One stored index means different glass in the two places: row 7 has alpha 100 in the garage and
// 30 in the level. The table argument alone decides, so a caller that passes the wrong one gets a
// wrong tint without any error.
TEST_F(CarTest, GarageAndLevelTintTheGlassFromTheirOwnTables) {
    MakeCar();
    CarSelection s;
    s.renkCam = 7;
    DressCar(*parts, s, WindowTable::Garage);
    ExpectColour(parts->glassMaterial->GetColor("_Color"), {255, 48, 48, 100}, "garage row 7");
    DressCar(*parts, s, WindowTable::Level);
    ExpectColour(parts->glassMaterial->GetColor("_Color"), {255, 69, 0, 30}, "level row 7");
    s.renkCam = 40;
    DressCar(*parts, s, WindowTable::Garage);
    ExpectColour(parts->glassMaterial->GetColor("_Color"), {255, 255, 255, 50}, "garage outside");
}

TEST_F(CarTest, NeonRowZeroClearsTheColourButLeavesTheUnderglowShown) {
    MakeCar();
    SetNeonColour(*parts, 3);
    EXPECT_TRUE(parts->neon->activeSelf());
    // Row 0 makes the tint fully transparent but doesn't deactivate the object. That differs from
    // a car dressed with no stored neon, where the underglow object itself is off.
    SetNeonColour(*parts, 0);
    ExpectColour(parts->neonMaterial->GetColor("_TintColor"), {0, 0, 0, 0}, "neon after restore");
    EXPECT_TRUE(parts->neon->activeSelf());
    SetNeonColour(*parts, 77);
    ExpectColour(parts->neonMaterial->GetColor("_TintColor"), {255, 255, 255, 50}, "neon outside");
}

TEST_F(CarTest, CoverZeroOrUnknownClearsTheBodyTexture) {
    MakeCar();
    SetCover(*parts, 4);
    EXPECT_EQ(parts->bodyMaterial->mainTexture().image, parts->covers[4]);
    SetCover(*parts, 0);
    EXPECT_EQ(parts->bodyMaterial->mainTexture().image, nullptr);
    // Cover 4 is put on again so that the null texture below comes from index 21 and not from the
    // call with 0.
    SetCover(*parts, 4);
    SetCover(*parts, 21);
    EXPECT_EQ(parts->bodyMaterial->mainTexture().image, nullptr);
}

TEST_F(CarTest, StoredSuspensionAndCamberReachTheWheels) {
    Prefs::SetFloat("sus_on", 0.3f);
    Prefs::SetFloat("sus_arka", 0.1f);
    Prefs::SetFloat("camber_on", 5.0f);
    Prefs::SetFloat("camber_arka", -3.0f);
    MakeCar();
    car->AddComponent<Modifiye>();
    Frames(1);
    // Wheels 0 and 1 take the sus_on value, wheels 2 and 3 the sus_arka value.
    EXPECT_FLOAT_EQ(controller().wheelSettings[0].suspensionDistance, 0.3f);
    EXPECT_FLOAT_EQ(controller().wheelSettings[1].suspensionDistance, 0.3f);
    EXPECT_FLOAT_EQ(controller().wheelSettings[2].suspensionDistance, 0.1f);
    EXPECT_FLOAT_EQ(controller().wheelSettings[3].suspensionDistance, 0.1f);

    // After the package has posed the wheels for a while, wheel 0 is still turned by -5 degrees
    // about the car's forward axis and wheel 1 by +5 (tops in); the rear pair by +3 and -3.
    Seconds(1.0);
    const float want[] = {-5, 5, 3, -3};
    for (int i = 0; i < 4; ++i) {
        // Taking the wheel's rotation relative to the car removes the car's own heading and lean,
        // leaving only what was done to the wheel.
        Quat rel = glm::inverse(car->transform().rotation()) * parts->wheels[i]->transform().rotation();
        Vec3 up = rel * Vec3(0, 1, 0);
        // A turn by r about the forward axis moves the up vector to (-sin r, cos r), so atan2(-x,
        // y) gives r back. For wheel 0 at -5 degrees, up.x is about +0.087.
        float roll = std::atan2(-up.x, up.y) * 180.0f / 3.14159265f;
        EXPECT_NEAR(roll, want[i], 0.5f) << "wheel " << i;
    }
}

TEST_F(CarTest, CamberReplacesAnEarlierSetting) {
    MakeCar();
    SetCamber(*parts, 5, 0);
    SetCamber(*parts, 2, 0);
    // Camber is set, not added: after 5 and then 2 the wheel stands at -2, where adding up would
    // give -7. DeltaAngle makes an angle read as 358 count as -2.
    EXPECT_NEAR(DeltaAngle(0, parts->wheels[0]->transform().localEulerAngles().z), -2.0f, 1e-3f);
    EXPECT_NEAR(DeltaAngle(0, parts->wheels[1]->transform().localEulerAngles().z), 2.0f, 1e-3f);
}

// Despite their names the two sliders are not sides of the car: slid_left sets wheels 0 and 1,
// slid_right the other axle. Each handler must leave the other axle as it was.
TEST_F(CarTest, SuspensionSliderHandlersMoveOneAxleEach) {
    MakeCar();
    auto* m = car->AddComponent<Modifiye>();
    Frames(1);
    m->slid_left = 0.4f;
    m->Slider_Left();
    EXPECT_FLOAT_EQ(controller().wheelSettings[0].suspensionDistance, 0.4f);
    EXPECT_FLOAT_EQ(controller().wheelSettings[1].suspensionDistance, 0.4f);
    EXPECT_FLOAT_EQ(controller().wheelSettings[2].suspensionDistance, 0.15f);
    m->slid_right = 0.05f;
    m->Slider_Right();
    EXPECT_FLOAT_EQ(controller().wheelSettings[3].suspensionDistance, 0.05f);
    EXPECT_FLOAT_EQ(controller().wheelSettings[0].suspensionDistance, 0.4f);
    EXPECT_EQ(Prefs::HasKey("sus_on"), false);  // the handlers store nothing
}

TEST_F(CarTest, CarPositionPlacesCarZeroWhenTheSceneStarts) {
    MakeCar();
    GameObject* spot = world.CreateObject("spot");
    auto* cp = spot->AddComponent<CarPosition>();
    // Position and heading are filled in after the component is added but before the first frame,
    // so they must not be read any earlier than that frame.
    cp->carPos = Vec3(10, 0.6f, 20);
    cp->rot = 90;
    Frames(1);
    EXPECT_NEAR(glm::distance(car->transform().position(), Vec3(10, 0.6f, 20)), 0.0f, 0.05f);
    EXPECT_NEAR(DeltaAngle(car->transform().eulerAngles().y, 90), 0.0f, 0.5f);
}

TEST_F(CarTest, CarPositionWithoutACarDoesNothing) {
    GameObject* spot = world.CreateObject("spot");
    auto* cp = spot->AddComponent<CarPosition>();
    Frames(2);
    EXPECT_FALSE(cp->car);
}

struct DriverCase {
    int stored;
    std::string figure;
};

// Each round builds a new car and destroys it afterwards, so every figure is seated by a newly
// added component. The stored number is read in that component's first frame.
TEST_F(CarTest, DriverInstantiateSeatsTheStoredFigure) {
    const DriverCase cases[] = {{0, "Driver_0"}, {4, "Driver_4"}, {10, "Driver_10"}, {11, "Driver_0"}, {-2, "Driver_0"}};
    for (const DriverCase& c : cases) {
        Prefs::SetInt("driver", c.stored);
        GameObject* carObject = MakeCar();
        GameObject* seat = parts->driverSeat.get();
        auto* d = seat->AddComponent<DriverInstantiate>();
        Frames(1);
        // An assertion that stops the test, because the next line needs the child to exist.
        ASSERT_EQ(seat->transform().childCount(), 1) << c.stored;
        Transform* figure = seat->transform().GetChild(0);
        EXPECT_EQ(figure->gameObject().name(), c.figure);
        EXPECT_NEAR(glm::length(figure->localPosition()), 0.0f, 1e-5f);
        // For unit quaternions a dot product of 1 means the same rotation, so the figure sits in
        // the seat without any turn of its own.
        EXPECT_NEAR(glm::dot(figure->localRotation(), QuatIdentity()), 1.0f, 1e-5f);
        // The field holds the corrected index: a stored 11 or -2 reads back as 0.
        EXPECT_EQ(d->driverIndex, c.figure == "Driver_0" ? 0 : c.stored);
        Destroy(carObject);
        Frames(1);
    }
    EXPECT_EQ(DefaultDrivers().drivers.size(), 11u);
}

// Unlike the single figure seated by DriverInstantiate, here all eleven hang under the seat at
// once and the selection only switches which one is active. Index 0 is shown even before the car
// is dressed.
TEST_F(CarTest, GarageCarCarriesEveryDriverAndShowsTheSelectedOne) {
    MakeCar();
    AddAllDrivers(*parts);
    ASSERT_EQ(parts->drivers.size(), 11u);
    EXPECT_EQ(ShownIndex(parts->drivers), 0);
    const PickCase cases[] = {{6, 6}, {10, 10}, {11, 0}, {-1, 0}};
    for (const PickCase& c : cases) {
        CarSelection s;
        s.driver = c.stored;
        DressCar(*parts, s, WindowTable::Garage);
        EXPECT_EQ(ShownCount(parts->drivers), 1) << c.stored;
        EXPECT_EQ(ShownIndex(parts->drivers), c.shown) << c.stored;
    }
    for (const auto& d : parts->drivers) EXPECT_EQ(d->transform().parent(), &parts->driverSeat->transform());
}

TEST_F(CarTest, EveryDriverFigureFitsUnderTheRoof) {
    MakeCar();
    AddAllDrivers(*parts);
    const float roofLining = 1.11f;  // the roof panel's underside, car frame
    for (const auto& d : parts->drivers) {
        // Starting at -1 makes a figure without any mesh fail the lower limit below instead of
        // passing unnoticed.
        float top = -1;
        // The argument true includes inactive objects, which is needed because only one of the
        // figures is shown.
        for (MeshRenderer* r : d->GetComponentsInChildren<MeshRenderer>(true)) {
            // Takes the mesh from its own space to the world and then into the car's frame, so the
            // height compares with the roof wherever the car stands.
            Mat4 toCar = car->transform().worldToLocal() * r->transform().localToWorld();
            top = std::max(top, r->mesh->bounds.Transformed(toCar).max.y);
        }
        EXPECT_GT(top, 0.7f) << d->name() << " is missing its head";
        EXPECT_LT(top, roofLining) << d->name() << " pokes through the roof";
    }
}
