// Sun and ambient light, sun shadows, the nearest lamps, gloss, glass and fog, per variant.
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
#ifdef SHADOWS
in vec3 vShadow;
#endif
uniform vec4 uColor;
uniform vec4 uTint;
uniform vec3 uEmission;
uniform float uGloss;
uniform float uIntensity;
uniform sampler2D uMainTex;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
uniform vec3 uFogColor;
uniform vec3 uFog;  // linear: scale and offset of the distance; exponential: minus the density
out vec4 oColor;

#ifdef SHADOWS
float SunShadow(float ndl) {
    if (vShadow.z >= 1.0 || any(lessThan(vShadow.xy, vec2(0.0))) || any(greaterThan(vShadow.xy, vec2(1.0))))
        return 1.0;
    // Steep faces need more bias; four bilinear taps give the soft edge.
    float z = vShadow.z - (0.0008 + 0.0025 * (1.0 - ndl));
    float t = uShadowTexel;
    float lit = texture(uShadowMap, vec3(vShadow.xy + vec2(-t, -t), z)) +
                texture(uShadowMap, vec3(vShadow.xy + vec2(t, -t), z)) +
                texture(uShadowMap, vec3(vShadow.xy + vec2(-t, t), z)) +
                texture(uShadowMap, vec3(vShadow.xy + vec2(t, t), z));
    return 1.0 - uShadowStrength * (1.0 - lit * 0.25);
}
#endif

void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uMainTex, vUv);
#else
    vec4 base = uColor;
#endif
#ifdef CUTOUT
    if (base.a < 0.5) discard;
#endif
    float alpha = 1.0;
#ifdef UNLIT
    vec3 color = base.rgb * uIntensity + uEmission;
#else
    vec3 n = normalize(vNormal);
    vec3 l = -uSunDir;
    float ndl = max(dot(n, l), 0.0);
#ifdef SHADOWS
    float shadow = SunShadow(ndl);
#else
    float shadow = 1.0;
#endif
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * (ndl * shadow);
#ifdef POINTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * (fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0));
    }
#endif
    vec3 color = base.rgb * light + uEmission;
#ifdef GLOSSY
    vec3 toEye = normalize(uEye - vWorld);
    float specular = pow(max(dot(n, normalize(l + toEye)), 0.0), mix(8.0, 96.0, uGloss)) * uGloss * shadow;
    color += uSunColor * (specular * step(0.0001, ndl));
#endif
#ifdef TRANSPARENT
    color *= uTint.rgb;
    alpha = base.a * uTint.a;
#ifdef GLOSSY
    // Glossy see-through surfaces (glass) reflect the sky and the sun however clear they are:
    // the reflection is laid over the see-through colour instead of fading with its alpha.
    float facing = max(dot(n, toEye), 0.0);
    float mirror = uGloss * (0.38 + 0.5 * pow(1.0 - facing, 2.0));
    vec3 sky = mix(uAmbientGround, uAmbientSky, clamp(reflect(-toEye, n).y * 2.0 + 0.5, 0.0, 1.0));
    float shine = specular * step(0.0001, ndl);
    float over = min(mirror + shine, 1.0);
    float covered = alpha + over - alpha * over;
    color = (color * alpha * (1.0 - over) + sky * mirror + uSunColor * shine) / max(covered, 0.0001);
    alpha = covered;
#endif
#endif
#endif
#if defined(FOG_LINEAR)
    oColor = vec4(mix(uFogColor, color, clamp(length(uEye - vWorld) * uFog.x + uFog.y, 0.0, 1.0)), alpha);
#elif defined(FOG_EXP)
    oColor = vec4(mix(uFogColor, color, exp(uFog.z * length(uEye - vWorld))), alpha);
#else
    oColor = vec4(color, alpha);
#endif
}
