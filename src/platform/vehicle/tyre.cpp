#include "platform/vehicle/tyre.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {
// Tyre spin is stiff against a 50 Hz step; this many sub-steps keep it stable at any load.
constexpr int kSubSteps = 25;
// Below this ground speed slip is measured against this speed instead, so a tyre at rest has a
// finite, gentle response.
constexpr float kSlipSpeedFloor = 4.0f;
constexpr float kRadToDeg = 57.29578f;

// Share of the peak force at a normalised combined slip (1 = at the peak).
float GripCurve(float sigma, float slidingShare) {
    // A cubic rise to the peak, flat at the top (and cheaper than a sine in the sub-steps).
    if (sigma <= 1.0f) return sigma * (1.5f - 0.5f * sigma * sigma);
    return 1.0f - (1.0f - slidingShare) * std::min(1.0f, (sigma - 1.0f) * 0.5f);
}

float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }
}  // namespace

float TyrePeakForce(const TyreSettings& tyre, const WheelSettings& wheel, float friction, float load) {
    return tyre.grip * (wheel.rear ? tyre.rearGrip : 1.0f) * friction * load;
}

TyreForce StepTyre(const TyreSettings& tyre, const WheelSettings& wheel, WheelState& state, const TyreContact& c,
                   float dt) {
    const float r = std::max(0.05f, wheel.radius);
    const float inertia = std::max(0.01f, c.inertia);
    const float tanPeakAngle = std::tan(tyre.peakSlipAngle / kRadToDeg);
    const float slipBase = std::max(std::fabs(c.forwardSpeed), kSlipSpeedFloor);
    const float sigmaY = c.sideSpeed / slipBase / tanPeakAngle;
    const float h = dt / static_cast<float>(kSubSteps);
    float omega = state.angularVelocity;
    float fxSum = 0, fySum = 0;
    for (int k = 0; k < kSubSteps; ++k) {
        float sigmaX = (omega * r - c.forwardSpeed) / slipBase / tyre.peakSlipRatio;
        float sigma = std::sqrt(sigmaX * sigmaX + sigmaY * sigmaY);
        float fx = 0, fy = 0;
        if (sigma > 1e-6f) {
            float f = c.peakForce * GripCurve(sigma, tyre.slidingGrip);
            fx = f * sigmaX / sigma;
            fy = -f * sigmaY / sigma;
        }
        // A slipping clutch pulls the wheel towards the engine's speed and lets go there.
        float drive = c.driveTorque;
        if ((drive > 0 && omega >= c.driveSpinLimit) || (drive < 0 && omega <= c.driveSpinLimit)) drive = 0;
        omega += (drive - fx * r) / inertia * h;
        float hold = c.brakeTorque / inertia * h;
        omega = std::fabs(omega) <= hold ? 0 : omega - Sign(omega) * hold;
        fxSum += fx;
        fySum += fy;
    }
    state.angularVelocity = omega;
    state.forwardSlip = omega * r - c.forwardSpeed;
    state.sidewaysSlip = c.sideSpeed;
    state.combinedSlip = std::sqrt(state.forwardSlip * state.forwardSlip + c.sideSpeed * c.sideSpeed);
    return {fxSum / kSubSteps, fySum / kSubSteps};
}

}  // namespace vd
