/*
 * Decides when a career or checkpoint level is won or lost. Each Poll runs the win and loss
 * checks, which test their own condition first and call EndLevel last, showing a panel only if it
 * returns true. The conditions come from static flags and counters kept by the track classes, and
 * from the time bar in checkpoint levels.
 */
#include "levels/career_menu.h"

#include <string>

#include "levels/level_buttons.h"
#include "localization/counted_text.h"
#include "localization/text_keys.h"
#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphics.h"
#include "track/checkpoint.h"
#include "track/track_triggers.h"

namespace vd {
// ---- Career ----

Career_menu::Career_menu()
    : SpotLevelController({.selectScene = 3, .selected = &Level_Career::selectedLeveL_career, .done = Keys::careerDone,
                           .cityMap = true},
                          kSpotHalfWidth, EndGameState) {}

void Career_menu::Start() {
    SpotLevelController::Start();
    ShowObject(timeObject, false);
}

// The finish is checked before the losses, so it has first claim on EndLevel when both hold in the
// same poll.
void Career_menu::Poll() {
    FinishControl();
    LevelFinish();
    GameOver();
}

void Career_menu::LevelFinish() {
    if (StandsInSpot() && EndLevel()) ShowWin(1);
}

void Career_menu::GameOver() {
    const bool red = t_light_red::kirmizi, wrongWay = mission_failed::m_failed;
    if (!(CollisionDetect::gameOver || wrongWay || red) || !EndLevel()) return;
    // When several causes hold at once, the red light is named before the wrong way, and a crash
    // only when neither applies.
    ShowLoss(red ? reasonRedLight : wrongWay ? reasonWrongWay : reasonCrashed);
}

// ---- Checkpoint ----

checkpoint_menu::checkpoint_menu()
    : LevelController({.selectScene = 1, .selected = &Level_Cp::selectedLeveL_cp, .done = Keys::checkpointDone,
                       .cityMap = true}) {}

void checkpoint_menu::Start() {
    LevelController::Start();
    // ana is a reference to the base's Control, so this fills the shared panel handle; if nothing
    // is found, the handle stays as it was.
    if (GameObject* c = GameObject::Find("Control")) ana = c->handle();
    // A level always has a clock: without a route's time (none spawned) the default stands.
    timer = Checkpoint::time > 0 ? static_cast<float>(Checkpoint::time) : 90.0f;
    zamanDevam = true;
}

// Here the loss comes first: if the bar is empty in the poll that also sees the last checkpoint
// passed, GameOver reaches EndLevel before Finished.
void checkpoint_menu::Poll() {
    GameOver();
    Finished();
}

void checkpoint_menu::GameOver() {
    if (!BarEmpty() || !EndLevel()) return;
    ShowLoss({});
    zamanDevam = false;
}

void checkpoint_menu::Finished() {
    // A map opened without a route has nothing to pass, so nothing to win.
    if (Checkpoint::cp_total <= 0 || Checkpoint::cp_point < Checkpoint::cp_total || !EndLevel()) return;
    if (Text* t = collected.get()) t->SetText(CountedText(TextKeys::level_collected, "Collected {0}", Checkpoint::cp_point));
    ShowWin(1);
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"Career_menu.EndGameState", ValueProbe(&Career_menu::EndGameState)},
};
}  // namespace

}  // namespace vd
