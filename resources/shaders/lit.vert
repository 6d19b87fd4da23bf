// Meshes in instanced batches. The lit shaders come in variants chosen per batch (TEXTURED,
// CUTOUT, UNLIT, TRANSPARENT, SHADOWS, POINTS, GLOSSY, FOG_LINEAR, FOG_EXP defined ahead of
// this text): a software rasterizer pays for every instruction of every branch, so what a
// batch does not need is compiled out.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform int uFlipV;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#ifdef SHADOWS
out vec3 vShadow;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The cofactor matrix: the inverse transpose up to a scale, which normalizing removes.
    // A mirroring scale flips the cofactors, so the sign of the determinant flips them back.
    mat3 m = mat3(aModel);
    vec3 c0 = cross(m[1], m[2]);
    vNormal = mat3(c0, cross(m[2], m[0]), cross(m[0], m[1])) * aNormal * sign(dot(m[0], c0));
    // Mesh uvs run up from the bottom left; Images are stored top row first, render targets
    // bottom row first. Flipped here, once a vertex, rather than once a pixel.
    vUv = uFlipV == 1 ? vec2(aUv.x, 1.0 - aUv.y) : aUv;
#ifdef SHADOWS
    vShadow = (uShadowMatrix * world).xyz;
#endif
    gl_Position = uViewProj * world;
}
