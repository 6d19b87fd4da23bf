#pragma once
// A scene whose picture matters little while nobody plays (a menu) carries one of these. Once no
// key, button, touch, mouse move or stick push has come for afterSeconds, only every interval-th
// display refresh is drawn; the next input brings every refresh back at once. A software
// renderer spends a core or two on each full-rate second of a menu nobody is looking at.
#include "platform/core/component.h"
#include "platform/render/enabled_list.h"

namespace vd {

class IdleFrames : public Component {
public:
    int interval = 3;
    float afterSeconds = 3;

    // The refreshes per drawn frame in the current world: interval when its scene carries an
    // enabled IdleFrames and the last input is afterSeconds or more ago, else 1.
    static int Interval(double secondsSinceInput);

    ~IdleFrames() override {
        if (isActiveAndEnabled()) registered.Remove(this);
    }
    void OnEnable() override { registered.Add(this); }
    void OnDisable() override { registered.Remove(this); }
    static inline EnabledList<IdleFrames> registered;
};

}  // namespace vd
