#pragma once
// A small line at the top of the screen while the save is in trouble (a full disk, a file that
// cannot be written, another copy of the game on the same save), in the player's language; it
// goes as soon as saving works again. After a damaged save was rebuilt it says, for a while, how
// many settings were kept. The one place the game tells the player about its save.
//
// Objects: "SaveNotice" (a canvas over the game, surviving scene loads, never catching input)
// holding "SaveNoticePanel" with the text "SaveNoticeText".
#include <string>

#include "platform/core/component.h"

namespace vd {

class Text;
class World;

class SaveNotice : public Component {
public:
    static constexpr int kSortOrder = 31000;  // over the game, under the host's advert card
    static constexpr float kSalvageSeconds = 8.0f;

    static SaveNotice* Install(World& world);
    void Update() override;
    // The text key shown now, or empty.
    const std::string& key() const { return key_; }

private:
    void Refresh();

    GameObject* panel_ = nullptr;
    Text* text_ = nullptr;
    std::string key_;
    int salvaged_ = -1;
    float salvageLeft_ = 0;
    bool languageChanged_ = false;
};

}  // namespace vd
