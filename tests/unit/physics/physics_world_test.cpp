/*
 * Runs the real physics world through the fixture and checks contact callbacks, ray and sphere
 * queries, and the poses that bodies end up with. A test builds its scene with Box, Ball and
 * Ground, runs a frame or more so that the objects wake and the simulation steps, then reads
 * transforms, query hits or the log. ContactRecorder components write into a ContactLog that lives
 * on the test's stack, so several objects can share one log. Most expected numbers follow from the
 * sizes and positions given in the scene.
 */
#include <string>
#include <vector>

#include "physics_fixture.h"

using namespace vd;

namespace {

struct ContactLog {
    std::vector<std::string> lines;
    int Count(const std::string& s) const {
        int n = 0;
        for (const auto& l : lines) n += l == s;
        return n;
    }
};

// Notes every contact callback as "self:Hook:otherTag".
class ContactRecorder : public Component {
public:
    // The log is held by reference and must outlive every frame that can raise a contact. The two
    // flags choose what Note destroys from inside the callback.
    ContactRecorder(ContactLog& log, bool destroySelf = false, bool destroyOther = false)
        : log_(log), destroySelf_(destroySelf), destroyOther_(destroyOther) {}
    void OnTriggerEnter(Collider& other) override { Note("Enter", other.gameObject()); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other.gameObject()); }
    void OnCollisionEnter(Collision& c) override {
        // Copied so that the test can read it after the step; a later hit overwrites it.
        lastCollision = c;
        Note("Hit", c.gameObject());
    }
    Collision lastCollision;

private:
    void Note(const char* hook, GameObject& other) {
        // Written before anything is destroyed, while both objects can still be asked for their
        // name and tag. The recorder appears by name and the other object by tag, so a test must
        // tag whatever it wants to look up.
        log_.lines.push_back(name() + ":" + hook + ":" + other.tag());
        if (destroySelf_) Destroy(&gameObject());
        if (destroyOther_) Destroy(&other);
    }
    ContactLog& log_;
    bool destroySelf_, destroyOther_;
};

// The collider is added before the body, so the body has to pick up a collider that is already
// there. A kinematic ball goes where MovePosition puts it and is not pushed by forces.
GameObject* Ball(World& w, const char* name, Vec3 pos, float radius = 0.5f, bool kinematic = false) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(pos);
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = radius;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(10);
    rb->SetKinematic(kinematic);
    return o;
}

}  // namespace

TEST_F(PhysicsTest, TriggerEnterAndExitFireOncePerPassOnBothObjects) {
    ContactLog log;
    // The zone spans z 9 to 11, and the ball's radius of 0.5 widens the overlap to centres between
    // 8.5 and 11.5. At 8 m/s, or 0.16 m a step, that is about 19 steps in contact, which must
    // still log a single Enter.
    GameObject* zone = Box("zone", Vec3(0, 0, 10), Vec3(4, 4, 2), true);
    zone->SetTag("Zone");
    zone->AddComponent<ContactRecorder>(log);
    GameObject* ball = Ball(world, "ball", Vec3(0, 0, 0));
    ball->SetTag("Player");
    ball->AddComponent<ContactRecorder>(log);
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    Frames(1);
    rb->SetVelocity(Vec3(0, 0, 8));
    Seconds(3);  // 24 m: in and out of the zone
    EXPECT_GT(ball->transform().position().z, 15.0f);
    EXPECT_EQ(log.Count("zone:Enter:Player"), 1);
    EXPECT_EQ(log.Count("zone:Exit:Player"), 1);
    EXPECT_EQ(log.Count("ball:Enter:Zone"), 1);
    EXPECT_EQ(log.Count("ball:Exit:Zone"), 1);
    // Two hooks on two objects make four lines. A fifth would mean a repeated hook or a trigger
    // reported as a solid hit.
    EXPECT_EQ(log.lines.size(), 4u);
}

// Neither side is dynamic here: the zone is a bare collider and the car is kinematic, so the
// contact has to be found without a body that the solver moves.
TEST_F(PhysicsTest, KinematicBodyMovedThroughAStaticTriggerIsSeen) {
    ContactLog log;
    Box("zone", Vec3(0, 0, 10), Vec3(4, 4, 2), true)->AddComponent<ContactRecorder>(log);
    GameObject* car = Ball(world, "car", Vec3(0, 0, 0), 0.5f, true);
    car->SetTag("TrafficCar");
    Rigidbody* rb = car->GetComponent<Rigidbody>();
    for (int i = 0; i < 100; ++i) {
        // Each frame moves the car 0.2 m, far less than the zone's depth of 2 m, so it cannot jump
        // across. It overlaps from about frame 43 (z 8.6) to frame 57 (z 11.4) and ends at 19.8.
        rb->MovePosition(Vec3(0, 0, 0.2f * static_cast<float>(i)));
        Frames(1);
    }
    EXPECT_EQ(log.Count("zone:Enter:TrafficCar"), 1);
    EXPECT_EQ(log.Count("zone:Exit:TrafficCar"), 1);
}

TEST_F(PhysicsTest, CollisionEnterFiresOnceAtFirstTouchWithTagPointAndSpeed) {
    ContactLog log;
    Ground()->SetTag("engel");
    // With a radius of 0.5 the ball's underside starts 5 m above the ground.
    GameObject* ball = Ball(world, "ball", Vec3(0, 5.5f, 0));
    auto* rec = ball->AddComponent<ContactRecorder>(log);
    Seconds(4);  // falls 5 m, then rests
    // Asserted, because lastCollision means nothing without a hit. The fall takes about one
    // second, so the ball then lies in contact for some three more without a second Hit.
    ASSERT_EQ(log.Count("ball:Hit:engel"), 1);
    EXPECT_EQ(log.lines.size(), 1u);
    const Collision& c = rec->lastCollision;
    EXPECT_NEAR(c.point.y, 0.0f, 0.1f);
    EXPECT_GT(c.normal.y, 0.9f);  // from the ground towards the ball
    // About sqrt(2 g h) = 9.9 m/s downwards when it hit.
    EXPECT_NEAR(c.relativeVelocity.y, -9.9f, 0.8f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, DestroyingInsideContactCallbacksIsSafe) {
    ContactLog log;
    Ground();
    // A pin that removes itself when touched, and a mine that removes what touches it.
    GameObject* pin = Box("pin", Vec3(0, 0.5f, 5), Vec3(1, 1, 1), true);
    pin->AddComponent<ContactRecorder>(log, true);
    GameObject* mine = Box("mine", Vec3(0, 0.5f, 12), Vec3(2, 2, 2));
    mine->AddComponent<ContactRecorder>(log, false, true);
    GameObject* ball = Ball(world, "ball", Vec3(0, 0.5f, 0));
    ball->SetTag("Player");
    ball->AddComponent<ContactRecorder>(log, false, false);
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    Frames(1);
    rb->SetVelocity(Vec3(0, 0, 10));
    // Handles are taken while the objects exist, since the raw pointers must not be used once the
    // objects are destroyed. A handle to a destroyed object gives null.
    Handle<GameObject> pinHandle = pin->handle(), ballHandle = ball->handle();
    Seconds(2);
    EXPECT_FALSE(pinHandle.get());
    EXPECT_FALSE(ballHandle.get());
    EXPECT_EQ(log.Count("pin:Enter:Player"), 1);
    EXPECT_EQ(log.Count("mine:Hit:Player"), 1);
    // Only objects with a Rigidbody count. The ball was the only one, so the ground and the mine
    // do not show up here.
    EXPECT_EQ(physics.bodyCount(), 0u);
    RaycastHit hit;
    EXPECT_FALSE(physics.Raycast(Vec3(0, 0.5f, 3), Vec3(0, 0, 1), 4, hit));  // the pin's volume is gone too
    Seconds(1);  // and stepping on without them is fine
}

TEST_F(PhysicsTest, ABodiesOnlySweepPassesThroughStaticCollidersToKinematicAndMovingBodies) {
    // A static collider between the start and the balls: it stops SphereCast, while
    // SphereCastBodies looks past it.
    Box("wall", Vec3(0, 0, 3), Vec3(4, 4, 0.2f));
    GameObject* own = Ball(world, "own", Vec3(0, 0, 1), 0.5f, true);
    GameObject* traffic = Ball(world, "traffic", Vec3(0, 0, 8), 0.5f, true);
    GameObject* rolling = Ball(world, "rolling", Vec3(0, 0, 14));
    rolling->GetComponent<Rigidbody>()->useGravity = false;
    // Six metres to the side, far beyond the 0.7 m that the two radii add up to, so the sweep must
    // miss it.
    Ball(world, "aside", Vec3(6, 0, 5), 0.5f, true);
    Frames(1);
    Rigidbody* ownBody = own->GetComponent<Rigidbody>();
    Rigidbody* trafficBody = traffic->GetComponent<Rigidbody>();

    RaycastHit hit;
    // The last two arguments skip triggers and leave out the caster's own ball, which would
    // otherwise be hit first at z 1.
    ASSERT_TRUE(physics.SphereCast(Vec3(0, 0, 0), 0.2f, Vec3(0, 0, 1), 20, hit, layers::kDefaultRaycastLayers, true, ownBody));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall") << "the ordinary sweep stops at the wall";
    ASSERT_TRUE(physics.SphereCastBodies(Vec3(0, 0, 0), 0.2f, Vec3(0, 0, 1), 20, hit, layers::kDefaultRaycastLayers, ownBody));
    EXPECT_EQ(hit.collider->gameObject().name(), "traffic");
    EXPECT_EQ(hit.rigidbody, trafficBody);
    // The distance is how far the sphere's centre travels: 8 less the ball's 0.5 and the sweep's
    // 0.2 gives 7.3.
    EXPECT_NEAR(hit.distance, 7.3f, 0.05f) << "the sphere's front touches the kinematic ball";
    traffic->SetActive(false);
    Frames(1);
    ASSERT_TRUE(physics.SphereCastBodies(Vec3(0, 0, 0), 0.2f, Vec3(0, 0, 1), 20, hit, layers::kDefaultRaycastLayers, ownBody));
    EXPECT_EQ(hit.collider->gameObject().name(), "rolling") << "a dynamic body counts as well";
    // The rolling ball at z 14 would be touched after 13.3 m, so a reach of 12 falls short where
    // 20 did not.
    EXPECT_FALSE(physics.SphereCastBodies(Vec3(0, 0, 0), 0.2f, Vec3(0, 0, 1), 12, hit, layers::kDefaultRaycastLayers, ownBody))
        << "nothing within reach";
    ASSERT_TRUE(physics.SphereCastBodies(Vec3(0, 0, 0), 0.2f, Vec3(0, 0, 1), 20, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "own") << "unless told to, the sweep sees the caster's own body";
}

// Four obstacles stand in a row along +Z, at 2, 4, 6 and 10. Each case switches filters on or off,
// and the nearest obstacle that is left must be the one reported.
TEST_F(PhysicsTest, QueriesSkipIgnoreRaycastLayerTriggersAndTheGivenBody) {
    GameObject* hidden = Box("hidden", Vec3(0, 0, 2), Vec3(1, 1, 0.2f));
    hidden->SetLayer(layers::kIgnoreRaycast);
    Box("trigger", Vec3(0, 0, 4), Vec3(1, 1, 0.2f), true);
    GameObject* own = Ball(world, "own", Vec3(0, 0, 6), 0.5f, true);
    Box("wall", Vec3(0, 0, 10), Vec3(1, 1, 0.2f));
    Frames(1);
    Rigidbody* ownBody = own->GetComponent<Rigidbody>();

    struct Case {
        std::uint32_t mask;
        bool skipTriggers;
        const Rigidbody* ignore;
        const char* expected;
    };
    // In the first case the mask drops "hidden" and the trigger is skipped, leaving "own" at 6.
    // Ignoring that body leaves the wall, letting triggers in brings up the one at 4, and the full
    // mask brings up "hidden" at 2.
    const Case cases[] = {
        {layers::kDefaultRaycastLayers, true, nullptr, "own"},
        {layers::kDefaultRaycastLayers, true, ownBody, "wall"},
        {layers::kDefaultRaycastLayers, false, ownBody, "trigger"},
        {layers::kAll, true, ownBody, "hidden"},
    };
    for (const Case& c : cases) {
        RaycastHit ray, sphere;
        ASSERT_TRUE(physics.Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 20, ray, c.mask, c.skipTriggers, c.ignore));
        EXPECT_EQ(ray.collider->gameObject().name(), c.expected);
        ASSERT_TRUE(physics.SphereCast(Vec3(0, 0, 0), 0.2f, Vec3(0, 0, 1), 20, sphere, c.mask, c.skipTriggers, c.ignore));
        EXPECT_EQ(sphere.collider->gameObject().name(), c.expected);
    }
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 20, hit, layers::kDefaultRaycastLayers, true, ownBody));
    // The wall is 0.2 thick and centred on z 10, so its near face is at 9.9.
    EXPECT_NEAR(hit.distance, 9.9f, 1e-3f);
    // The normal points out of the face that was hit, back against the ray.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    ASSERT_TRUE(physics.SphereCast(Vec3(0, 0, 0), 0.5f, Vec3(0, 0, 1), 20, hit, layers::kDefaultRaycastLayers, true, ownBody));
    EXPECT_NEAR(hit.distance, 9.4f, 0.05f);  // the sphere's front touches the wall
    // This ray ends 0.1 m short of the wall's face.
    EXPECT_FALSE(physics.Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 9.8f, hit, layers::kDefaultRaycastLayers, true, ownBody));

    // Sorted by name so that the comparison does not depend on the order in which the overlap
    // reports its colliders.
    auto names = [](const std::vector<Collider*>& v) {
        std::vector<std::string> out;
        for (Collider* c : v) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The sphere reaches from z 3.8 to 6.2. That takes in the trigger and the "own" ball but
    // neither "hidden", which ends at 2.1, nor the wall; by default the trigger is left out.
    EXPECT_EQ(names(physics.OverlapSphere(Vec3(0, 0, 5), 1.2f)), (std::vector<std::string>{"own"}));
    EXPECT_EQ(names(physics.OverlapSphere(Vec3(0, 0, 5), 1.2f, layers::kAll, false)),
              (std::vector<std::string>{"own", "trigger"}));
    EXPECT_TRUE(physics.OverlapSphere(Vec3(0, 0, 5), 1.2f, layers::kAll, true, ownBody).empty());
}

TEST_F(PhysicsTest, InactiveObjectsLeaveTheSimulationAndComeBack) {
    GameObject* wall = Box("wall", Vec3(0, 0, 5), Vec3(2, 2, 0.5f));
    GameObject* ball = Ball(world, "ball", Vec3(3, 0, 0));
    // Without gravity the ball stays at y 0, where the last ray looks for it.
    ball->GetComponent<Rigidbody>()->useGravity = false;
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 10, hit));
    wall->SetActive(false);
    ball->SetActive(false);
    // No frame runs in between: deactivating must take the wall out of queries and the ball out of
    // the body count at once.
    EXPECT_FALSE(physics.Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 10, hit));
    EXPECT_EQ(physics.bodyCount(), 0u);
    Frames(5);
    wall->SetActive(true);
    ball->SetActive(true);
    // Coming back is just as immediate. The count is 1 because the wall has no Rigidbody.
    EXPECT_TRUE(physics.Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 10, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    EXPECT_EQ(physics.bodyCount(), 1u);
    EXPECT_TRUE(physics.Raycast(Vec3(3, 0, -3), Vec3(0, 0, 1), 10, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "ball");
}

TEST_F(PhysicsTest, ChildCollidersJoinTheBodyAndKeepTheirOffset) {
    Ground();
    GameObject* car = world.CreateObject("car");
    car->transform().SetPosition(Vec3(0, 2, 0));
    // The body comes before its children exist, so each collider added below has to find it on the
    // parent.
    car->AddComponent<Rigidbody>()->SetMass(100);
    GameObject* bumper = world.CreateObject("bumper", car);
    bumper->transform().SetLocalPosition(Vec3(0, 0, 2));
    bumper->AddComponent<BoxCollider>()->size = Vec3(2, 0.5f, 0.5f);
    GameObject* cabin = world.CreateObject("cabin", car);
    cabin->AddComponent<BoxCollider>()->size = Vec3(2, 1, 3);
    Seconds(2);
    EXPECT_EQ(physics.bodyCount(), 1u);
    EXPECT_EQ(car->GetComponent<Rigidbody>()->colliders().size(), 2u);
    RaycastHit hit;
    // At z 2 only the bumper lies under the ray, covering z 1.75 to 2.25 while the cabin ends at
    // 1.5. A bumper that lost its offset would be missed. The hit names the child's collider but
    // the parent's body.
    ASSERT_TRUE(physics.Raycast(Vec3(0, 5, 2), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "bumper");
    EXPECT_EQ(hit.rigidbody, car->GetComponent<Rigidbody>());
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f);  // the cabin rests on the ground
}

TEST_F(PhysicsTest, SettingTheTransformOfADynamicBodyTeleportsIt) {
    GameObject* ball = Ball(world, "ball", Vec3(0, 10, 0));
    Seconds(0.5);
    // A dynamic body normally drives its transform, so this write has to reach the body or the
    // next step would put the old position back.
    ball->transform().SetPosition(Vec3(50, 10, 0));
    Frames(1);
    // Only x is compared, because gravity goes on pulling the ball down after the move.
    EXPECT_NEAR(ball->transform().position().x, 50.0f, 1e-3f);
    RaycastHit hit;
    EXPECT_TRUE(physics.Raycast(Vec3(50, 20, 0), Vec3(0, -1, 0), 20, hit));
}

TEST_F(PhysicsTest, RenderPoseBlendsTheLastTwoStepsByTheFrameFraction) {
    GameObject* ball = Ball(world, "ball", Vec3(0, 0, 0));
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    Frames(1);
    // At 10 m/s and 0.02 s a step, each step covers 0.2 m.
    rb->SetVelocity(Vec3(10, 0, 0));
    Frames(2);                 // the frame ends right on a step: drawn at the step before
    float x = ball->transform().position().x;
    EXPECT_NEAR(rb->renderPosition().x, x - 0.2f, 1e-4f);
    engine.RunFrame(0.01);     // half a step into the next one, no step taken
    // A frame of 0.01 s is half of the 0.02 s step. The drawn position goes from x - 0.2 half of
    // the way to x, giving x - 0.1.
    EXPECT_NEAR(physics.interpolationFraction(), 0.5f, 1e-3f);
    EXPECT_NEAR(rb->renderPosition().x, x - 0.1f, 1e-3f);  // halfway between the last two steps
    EXPECT_NEAR(ball->transform().position().x, x, 1e-4f);  // logic still sees the step's pose
}

TEST_F(PhysicsTest, ABodyAddedAfterItsCollidersTakesThemOver) {
    Ground();
    GameObject* crate = world.CreateObject("crate");
    crate->transform().SetPosition(Vec3(0, 3, 0));
    crate->AddComponent<BoxCollider>();  // static until the body arrives
    Frames(1);
    auto* rb = crate->AddComponent<Rigidbody>();
    Seconds(2);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    RaycastHit hit;
    // If the static box had stayed behind at y 3, the ray would stop on its top at 3.5 instead of
    // reaching the fallen crate at 1.
    ASSERT_TRUE(physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.06f);  // nothing left hanging at the old place
    rb->SetEnabled(false);                   // and without it the box stands as a static collider
    ASSERT_TRUE(physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.collider, crate->GetComponent<Collider>());
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
    GameObject* floor = Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    floor->SetLayer(9);
    GameObject* ghost = Ball(world, "ghost", Vec3(0, 2, 0));
    ghost->SetLayer(8);
    GameObject* solid = Ball(world, "solid", Vec3(3, 2, 0));
    physics.IgnoreLayerCollision(8, 9);
    // Asked in the opposite order to show that the setting belongs to the pair, not to a
    // direction.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 8));
    Seconds(2);
    // Two seconds of free fall from y 2 is close to 20 m, so the ghost is far below the floor,
    // while the ball on the untouched layer lands with its centre at 0.5.
    EXPECT_LT(ghost->transform().position().y, -5.0f);
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, EveryColliderShapeRestsOnTheGroundAtItsSize) {
    Ground();
    struct Case {
        const char* name;
        float restingY;  // of the object's origin
    };
    // The box rests at half its size and the sphere at its radius. The capsule's 1.5 includes its
    // round ends, hence 0.75; were they extra, it would rest at 1.05. The hull's base is 0.3 below
    // its origin.
    const Case cases[] = {{"box", 0.5f}, {"sphere", 0.4f}, {"capsule", 0.75f}, {"hull", 0.3f}};
    std::vector<GameObject*> objects;
    float x = 0;
    for (const Case& c : cases) {
        GameObject* o = world.CreateObject(c.name);
        o->transform().SetPosition(Vec3(x, 3, 0));
        // Five metres apart, so that no shape can lean on its neighbour.
        x += 5;
        std::string n = c.name;
        if (n == "box") o->AddComponent<BoxCollider>()->size = Vec3(1, 1, 1);
        if (n == "sphere") o->AddComponent<SphereCollider>()->radius = 0.4f;
        if (n == "capsule") {
            auto* cap = o->AddComponent<CapsuleCollider>();
            cap->radius = 0.3f;
            cap->height = 1.5f;
        }
        if (n == "hull") {
            auto* hull = o->AddComponent<MeshCollider>();
            // Bullet's ordinary triangle mesh shape is meant for static geometry, so a falling
            // mesh has to be a convex hull.
            hull->convex = true;
            hull->vertices = {{-1, -0.3f, -1}, {1, -0.3f, -1}, {1, -0.3f, 1}, {-1, -0.3f, 1}, {0, 0.5f, 0}};
        }
        o->AddComponent<Rigidbody>()->SetMass(5);
        objects.push_back(o);
    }
    Seconds(3);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(objects[i]->transform().position().y, cases[i].restingY, 0.06f);
    }
}
