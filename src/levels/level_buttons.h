#pragma once
// The level buttons of the selection screens. A button is named with its level's 1-based
// number; pressing it leaves the 0-based index in its mode's class-wide field and loads the
// mode's level scene, whose spawner reads the field.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"
#include "progress/city_map_mode.h"

namespace vd {

class Button;
class GameObject;

class LevelButton : public Component {
public:
    Handle<GameObject> loading;  // the loading overlay
    std::string levelName;

    void Start() override;
    void Update() override;
    void Bas();

protected:
    virtual int& Selected() = 0;
    virtual void LoadLevelScene() = 0;
    virtual void OnScreenStart() {}
};

class Level_Park : public LevelButton {
public:
    inline static int selectedLeveL_park = -1;

protected:
    int& Selected() override { return selectedLeveL_park; }
    void LoadLevelScene() override;
};

class Level_Lap : public LevelButton {
public:
    inline static int selectedLeveL_lap = -1;

protected:
    int& Selected() override { return selectedLeveL_lap; }
    void LoadLevelScene() override;
};

class Level_Ramps : public LevelButton {
public:
    inline static int selectedLeveL_ramps = -1;

protected:
    int& Selected() override { return selectedLeveL_ramps; }
    void LoadLevelScene() override;
};

// Career and checkpoint levels share the two city maps, chosen by the lowest bit of the index:
// odd (and -1) "Free_0", even "Free_1".
class Level_Career : public LevelButton {
public:
    inline static int selectedLeveL_career = -1;

protected:
    int& Selected() override { return selectedLeveL_career; }
    void LoadLevelScene() override;
    void OnScreenStart() override;
};

class Level_Cp : public LevelButton {
public:
    inline static int selectedLeveL_cp = -1;

protected:
    int& Selected() override { return selectedLeveL_cp; }
    void LoadLevelScene() override;
    void OnScreenStart() override;
};

// Covers a level button with a dimmed padlock that carries a Locks of the given mode prefix, so
// every selection screen locks its buttons the same way. The hint is the screen's locked hint.
GameObject* AddLevelLock(Button& levelButton, const std::string& prefix, Handle<GameObject> hint);
// The screen's locked hint: one localized line, hidden; place it where the screen has room.
GameObject* CreateLockedHint(GameObject* canvas, const Box& box);

// The coins a level pays, as part of the level's content.
class LevelMoney : public Component {
public:
    int levelMoney = 100;
};

}  // namespace vd
