#pragma once
// The screen-wide drag surface behind the driving controls: feeds the chase camera's orbit and
// owns the camera button. Sits next to a DragArea, whose drag events it receives.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class CameraController;

class MobileDrag : public Component {
public:
    float orbitX = 0, orbitY = 0;  // the latest drag movement, pixels; 0 with no drag going on
    int nextCamIndex = 0;          // 0 chase, 1 front, 2 interior, 3 parking (from above)
    Handle<CameraController> camController;

    // The camera button.
    void NextCam();

    void Start() override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
};

}  // namespace vd
