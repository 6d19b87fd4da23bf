// The sky behind everything, from one full-screen triangle. The view ray is linear across the
// screen before it is normalized, so it is worked out at the corners and only normalized per
// pixel.
uniform mat3 uCameraToWorld;
uniform vec2 uTanHalfFov;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uCameraToWorld * vec3(p * uTanHalfFov, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
