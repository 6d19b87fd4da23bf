#pragma once

namespace vd {

class GameObject;

// The main menu's promotion of another game, and the host-configured support mail and
// more-games / privacy / account buttons in the main panel's bottom corners. `controller`
// carries the promotion component; `canvas` holds the panel; `mainPanel` the corner elements.
void BuildPromotionPanels(GameObject* controller, GameObject* canvas, GameObject* mainPanel);

}  // namespace vd
