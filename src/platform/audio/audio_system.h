#pragma once
#include "platform/core/engine.h"

namespace vd {

// Keeps the sound in step with the frame: listener pose, source positions, the null device's
// clocks and the end of finished sounds. Runs at the very end of the frame, after cameras
// moved and destroyed objects let go of their voices.
class AudioSystem : public EngineSystem {
public:
    void EndFrame() override;
};

}  // namespace vd
