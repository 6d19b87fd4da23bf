/*
 * Keeps the camera input on the component itself: a drag event overwrites orbitX and orbitY with
 * its own movement rather than adding to them, and the end of the drag zeroes both. Start() looks
 * for a camera controller just when none is set, and NextCam() works without one.
 */
#include "cameras/mobile_drag.h"

#include "ads/ad_manager.h"
#include "cameras/camera_controller.h"
#include "platform/core/probes.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/ui/event_system.h"

namespace vd {

void MobileDrag::Start() {
    if (!camController) {
        if (auto* c = FindObjectOfType<CameraController>()) camController = c->HandleAs<CameraController>();
    }
}

void MobileDrag::NextCam() {
    Log::Info("切换视角YS");
    ADManager::ShowAD(ADManager::ADName::ShowCameraChange);
    if (CameraController* c = camController.get()) c->Reset();
    // The round is 0, 1, 2, parking and back to 0; an index outside it goes to 1.
    switch (nextCamIndex) {
        case 0: nextCamIndex = 1; break;
        case 1: nextCamIndex = 2; break;
        case 2: nextCamIndex = CameraController::kParkingView; break;
        case CameraController::kParkingView: nextCamIndex = 0; break;
        default: nextCamIndex = 1; break;
    }
}

void MobileDrag::OnDrag(const PointerEventData& e) {
    orbitX = e.delta.x;
    orbitY = e.delta.y;
}

void MobileDrag::OnEndDrag(const PointerEventData& e) {
    (void)e;
    orbitX = orbitY = 0;
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"MobileDrag.nextCamIndex", FieldProbe(&MobileDrag::nextCamIndex)},
    {"MobileDrag.orbitX", FieldProbe(&MobileDrag::orbitX)},
    {"MobileDrag.orbitY", FieldProbe(&MobileDrag::orbitY)},
};
}  // namespace

}  // namespace vd
