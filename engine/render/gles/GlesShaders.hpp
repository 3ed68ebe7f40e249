#pragma once

// The GLSL ES 3.00 sources of the window's renderer.

namespace engine::gles {

// Every lit, unlit, transparent and additive surface; particles and lines go through it too. The renderer
// builds one program per kind of surface by putting "#version 300 es", the precision and a set of switches
// in front of these sources: LIT (shaded by the lights at every pixel), VERTEX_LIT (shaded by the lights at
// the vertices, the colour interpolated between them), TEXTURE (samples uTexture) and SOFT_DOT (a particle
// without a texture: a round dot fading to its edge). The stage that lights the surface gets
// kSurfaceLighting in front of its own source. A software rasteriser runs both sides of a branch on every
// pixel, so what a surface does not use must not be in its program at all.
//
// uEdgeFade fades a surface out towards the left and right edges of the game area in a window with sides:
// the area's left and right in window pixels and one over the width of the fade (see EdgeFade()). An opaque
// surface (uOpaque 1) is drawn blended then, its alpha being the fade alone.
inline constexpr const char* kSurfaceLighting = R"(
uniform vec3 uEmission;
uniform float uShininess;         // the specular exponent, from the material's smoothness
uniform float uSpecularStrength;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform float uExposure;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[4];
uniform vec3 uDirectionalRadiance[4];
uniform int uPointCount;
uniform vec4 uPointPositionRange[16];
uniform vec3 uPointRadiance[16];

// Identity up to the knee, then a smooth roll-off towards 1. Energy above 1 in the brightest channel
// spills into the others first, so a very hot orange light turns white at its core instead of clipping
// to flat yellow.
vec3 ToneMap(vec3 c) {
    float peak = max(c.r, max(c.g, c.b));
    c += vec3(max(peak - 1.0, 0.0) * 0.22);
    const float knee = 0.72;
    vec3 over = max(c - knee, 0.0);
    vec3 rolled = knee + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
    return mix(c, rolled, step(knee, c));
}

// The tone-mapped colour of a surface of colour `base` at `position` in the world, facing `n` (unit length).
vec3 Shade(vec3 base, vec3 position, vec3 n) {
    vec3 v = normalize(uEye - position);
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uDirectionalCount; ++i) {
        vec3 l = -uDirectionalDirection[i];
        float ndl = max(dot(n, l), 0.0);
        diffuse += uDirectionalRadiance[i] * ndl;
        specular += uDirectionalRadiance[i] * pow(max(dot(n, normalize(l + v)), 0.0), uShininess) * ndl;
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPositionRange[i].xyz - position;
        float d = length(toLight);
        float x = d / uPointPositionRange[i].w;
        if (x >= 1.0) continue;
        vec3 l = toLight / max(d, 1e-4);
        float window = 1.0 - x * x * x * x;
        float attenuation = window * window / (1.0 + 25.0 * x * x);
        // Half-Lambert wrap so a glow also warms the sides facing away a little.
        float ndl = max(dot(n, l) * 0.8 + 0.2, 0.0);
        vec3 radiance = uPointRadiance[i] * attenuation;
        diffuse += radiance * ndl;
        specular += radiance * pow(max(dot(n, normalize(l + v)), 0.0), uShininess) * max(dot(n, l), 0.0);
    }
    return ToneMap((base * diffuse + specular * uSpecularStrength + uEmission) * uExposure);
}
)";

// A VERTEX_LIT surface is lit on the side its normals face (the vertex stage cannot tell which side a
// pixel shows), so it suits closed, culled meshes; it hands the fragment stage its finished colour.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uLens;       // the camera's depth lens: near depth, 1 / blend span, zoom, shift
uniform vec4 uLensDepth;  // its far depth, where flattening ends, 1 / the depth of its zoom, flattening
#if LIT || VERTEX_LIT
uniform mat3 uNormalMatrix;
#endif
#if LIT
out vec3 vWorldPosition;
out vec3 vNormal;
#endif
#if VERTEX_LIT
uniform vec4 uColor;
#endif
#if TEXTURE || SOFT_DOT
uniform vec4 uUvTransform;  // tiling in xy, offset in zw
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#if LIT
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
#endif
#if TEXTURE || SOFT_DOT
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#if VERTEX_LIT
    vec4 base = uColor * aColor;
    vColor = vec4(Shade(base.rgb, world.xyz, normalize(uNormalMatrix * aNormal)), base.a);
#else
    vColor = aColor;
#endif
    vec4 clip = uViewProjection * world;
    float t = clamp((clip.w - uLens.x) * uLens.y, 0.0, 1.0);
    t = t * t * (3.0 - 2.0 * t);
    float zoom = uLens.z * pow(clamp(clip.w, uLensDepth.x, uLensDepth.y) * uLensDepth.z, uLensDepth.w);
    clip.xy = clip.xy * (1.0 + (zoom - 1.0) * t) + vec2(0.0, uLens.w * t * clip.w);
    gl_Position = clip;
}
)";

inline constexpr const char* kSurfaceFragment = R"(
#if LIT
in vec3 vWorldPosition;
in vec3 vNormal;
#endif
#if TEXTURE || SOFT_DOT
in vec2 vUv;
#endif
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEdgeFade;
uniform float uOpaque;
#if TEXTURE
uniform sampler2D uTexture;
#endif
#if !LIT && !VERTEX_LIT
uniform vec3 uEmission;
#endif
out vec4 fragColor;

void main() {
#if VERTEX_LIT
    vec4 base = vColor;  // coloured and lit at the vertices
#else
    vec4 base = uColor * vColor;
#endif
#if TEXTURE
    base *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
#endif
#if SOFT_DOT
    float d = length(vUv * 2.0 - 1.0);
    float falloff = clamp(1.0 - d, 0.0, 1.0);
    base.a *= falloff * falloff * (1.5 - 0.5 * falloff);
#endif
#if LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 rgb = Shade(base.rgb, vWorldPosition, n);
#elif VERTEX_LIT
    vec3 rgb = base.rgb;
#else
    vec3 rgb = base.rgb + uEmission;
#endif
    float inside = min(gl_FragCoord.x - uEdgeFade.x, uEdgeFade.y - gl_FragCoord.x);
    float fade = clamp(inside * uEdgeFade.z, 0.0, 1.0);
    fragColor = vec4(rgb, mix(base.a, 1.0, uOpaque) * fade);
}
)";

// UI quads: solid, textured or a camera's picture, with rounded corners from a signed distance. A
// world-space canvas fades at the game area's edges like the surfaces around it (uEdgeFade as there).
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;  // canvas pixels from the quad's centre
layout(location = 4) in vec3 aShape;  // half width, half height, corner radius
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;
uniform sampler2D uTexture;
uniform vec3 uEdgeFade;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    float inside = min(gl_FragCoord.x - uEdgeFade.x, uEdgeFade.y - gl_FragCoord.x);
    c.a *= clamp(inside * uEdgeFade.z, 0.0, 1.0);
    if (vShape.z > 0.0) {
        float r = min(vShape.z, min(vShape.x, vShape.y));
        vec2 q = abs(vLocal) - vShape.xy + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float aa = max(fwidth(d), 1e-3);
        c.a *= clamp(0.5 - d / aa, 0.0, 1.0);
    }
    fragColor = c;
}
)";

// The sky behind a starfield camera: the background colour with a faint nebula, on a sphere around the
// camera whose uvs carry the picture's coordinates, so each pixel is one texture read.
inline constexpr const char* kNebulaVertex = R"(#version 300 es
layout(location = 0) in vec3 aDirection;
layout(location = 1) in vec2 aUv;
uniform mat4 uSkyToClip;
out vec2 vUv;
void main() {
    vUv = aUv;
    vec4 clip = uSkyToClip * vec4(aDirection, 0.0);
    clip.z = clip.w * 0.99999;
    gl_Position = clip;
}
)";

inline constexpr const char* kNebulaFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uNebula;
uniform vec3 uBackground;
uniform float uStrength;
out vec4 fragColor;
void main() {
    fragColor = vec4(uBackground + texture(uNebula, vUv).rgb * uStrength, 1.0);
}
)";

// A camera's backdrop (its background, nebula and far stars, drawn once) laid over the screen when it cannot
// be copied there: one unfiltered read per pixel and nothing else. The grid's corners carry the exact shift
// from the screen into the backdrop; between them it is linear, which is near enough for the few degrees the
// view moves before a redraw.
inline constexpr const char* kBackdropVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
uniform mat3 uScreenToPicture;
out vec2 vUv;
void main() {
    vec3 p = uScreenToPicture * vec3(aPosition, 1.0);
    vUv = p.xy / p.z;
    // On the far plane: drawn last, it fills only what the depth clear left.
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

inline constexpr const char* kBackdropFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = texture(uPicture, vUv);
}
)";

// Stars: points at infinity, sized and twinkling per star.
inline constexpr const char* kStarVertex = R"(#version 300 es
layout(location = 0) in vec3 aDirection;
layout(location = 1) in vec4 aColor;   // colour and brightness
layout(location = 2) in vec3 aParams;  // size in pixels at 960 high, twinkle rate, phase
uniform mat4 uSkyToClip;
uniform float uTime;
uniform float uPixelScale;
uniform float uTwinkle;  // 1 twinkles; 0 holds each star at the middle of its twinkle
out vec3 vColor;
void main() {
    vec4 clip = uSkyToClip * vec4(aDirection, 0.0);
    clip.z = clip.w * 0.99999;
    gl_Position = clip;
    float twinkle = 0.78 + 0.22 * uTwinkle * sin(uTime * aParams.y + aParams.z);
    vColor = aColor.rgb * aColor.a * twinkle;
    gl_PointSize = max(aParams.x * uPixelScale, 1.0);
}
)";

inline constexpr const char* kStarFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() {
    vec2 p = gl_PointCoord * 2.0 - 1.0;
    float r2 = dot(p, p);
    float glow = exp(-r2 * 5.0) + 0.25 * exp(-r2 * 1.5);
    fragColor = vec4(vColor * glow, 1.0);
}
)";

}  // namespace engine::gles
