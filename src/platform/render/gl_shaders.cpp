/*
 * Holds the GLSL 3.30 core sources as constant strings, in three vertex and fragment pairs: lit or
 * flat surfaces, lines, and the sky. Within a pair, the outputs of the vertex stage feed inputs of
 * the same name and type in the fragment stage, so rename or retype them together. Surfaces, lines
 * and sky do their distance and direction work in world space, which means camera, light and
 * player positions must be given in world space too. Uniform names and attribute locations are a
 * contract with the code that sets them.
 */
#include "platform/render/gl_shaders.h"

namespace gl_shaders {

// Multiplying by the inverse transpose keeps normals perpendicular under uneven scaling: with x
// scaled by 2, the normal (1,1,0) becomes (0.5,1,0). Its length changes on the way, so the
// fragment stage normalizes again. The mat3 cast drops translation, which must not affect a
// direction.
const char* const kSurfaceVertex = R"glsl(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTint;

uniform mat4 uModel;
uniform mat4 uNormalMatrix;   // inverse transpose of uModel
uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv;
    vTint = aTint;
    gl_Position = uViewProjection * world;
}
)glsl";

// The loop trusts uPointCount, so it must not exceed kMaxPointLights, and uSunDirection must
// arrive at unit length because it is used here as given. Normals of back faces are flipped, which
// lights thin meshes from both sides. A point light at half its range gives 0.75 * 0.75 / (1 +
// 6.25), about 0.08 of its colour. With spacing 1 and uMajorEvery 10, the grid's checker tiles are
// 10 units wide and follow world x and z, not the mesh's uv. Fog also applies to unlit surfaces
// and leaves alpha alone; at distance 1 / uFogDensity about 37% of the surface colour remains.
const char* const kSurfaceFragment = R"glsl(#version 330 core
const int kMaxPointLights = 8;

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;

// 0 Standard, 1 Unlit, 2 Grid
uniform int uMode;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGlossiness;
uniform vec4 uLineColor;
uniform float uGridSpacing;
uniform float uMajorEvery;

uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSunDirection;   // towards the light
uniform vec3 uSunColor;       // zero without a directional light
uniform int uPointCount;
uniform vec3 uPointPosition[kMaxPointLights];
uniform vec3 uPointColor[kMaxPointLights];
uniform float uPointRange[kMaxPointLights];
uniform float uFogDensity;    // zero: no fog
uniform vec3 uFogColor;

out vec4 fragColor;

// 1 on a line of the grid of this spacing, 0 between, about `pixels` wide
// whatever the distance; lines that would crowd closer than a few pixels fade
// out instead of shimmering.
float gridLines(vec2 coord, float spacing, float pixels) {
    vec2 c = coord / spacing;
    vec2 w = fwidth(c);
    vec2 d = abs(fract(c - 0.5) - 0.5) / max(w, vec2(1e-6));
    float line = 1.0 - clamp(min(d.x, d.y) / pixels, 0.0, 1.0);
    float crowding = smoothstep(0.12, 0.35, max(w.x, w.y));
    return line * (1.0 - crowding);
}

void main() {
    vec4 base = uColor * vTint;
    if (uMode == 2) {
        float spacing = max(uGridSpacing, 1e-3);
        float majorSpacing = spacing * max(uMajorEvery, 1.0);
        vec2 cell = floor(vWorldPosition.xz / majorSpacing);
        base.rgb *= mod(cell.x + cell.y, 2.0) < 1.0 ? 1.0 : 0.9;
        float minor = gridLines(vWorldPosition.xz, spacing, 1.0) * 0.55;
        float major = gridLines(vWorldPosition.xz, majorSpacing, 1.6);
        float line = max(minor, major) * uLineColor.a;
        base.rgb = mix(base.rgb, uLineColor.rgb, line);
    }

    vec3 color;
    if (uMode == 1) {
        color = base.rgb + uEmission;
    } else {
        vec3 n = normalize(vNormal);
        vec3 toEye = normalize(uCameraPosition - vWorldPosition);
        if (!gl_FrontFacing) n = -n;
        vec3 diffuse = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 specular = vec3(0.0);
        float shininess = mix(4.0, 128.0, clamp(uGlossiness, 0.0, 1.0));
        float specularStrength = 0.5 * clamp(uGlossiness, 0.0, 1.0);

        float sun = max(dot(n, uSunDirection), 0.0);
        diffuse += uSunColor * sun;
        if (sun > 0.0) {
            vec3 h = normalize(uSunDirection + toEye);
            specular += uSunColor * pow(max(dot(n, h), 0.0), shininess) * specularStrength;
        }
        for (int i = 0; i < uPointCount; ++i) {
            vec3 toLight = uPointPosition[i] - vWorldPosition;
            float d = length(toLight);
            vec3 l = toLight / max(d, 1e-4);
            float r = d / max(uPointRange[i], 1e-4);
            // Fades smoothly to nothing at the range.
            float window = clamp(1.0 - r * r, 0.0, 1.0);
            float falloff = window * window / (1.0 + 25.0 * r * r);
            float lambert = max(dot(n, l), 0.0);
            diffuse += uPointColor[i] * lambert * falloff;
            if (lambert > 0.0) {
                vec3 h = normalize(l + toEye);
                specular += uPointColor[i] * falloff * pow(max(dot(n, h), 0.0), shininess) * specularStrength;
            }
        }
        color = base.rgb * diffuse + specular + uEmission;
    }

    if (uFogDensity > 0.0) {
        float d = length(vWorldPosition - uCameraPosition) * uFogDensity;
        color = mix(uFogColor, color, exp(-d * d));
    }
    fragColor = vec4(color, base.a);
}
)glsl";

// Positions are already in world space and there is no width here, so a ribbon's vertices must
// arrive spread to their final places.
const char* const kLineVertex = R"glsl(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aRibbon;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec4 vColor;
out vec2 vRibbon;

void main() {
    vWorldPosition = aPosition;
    vColor = aColor;
    vRibbon = aRibbon;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)glsl";

// With uFadeFar 10, a line is whole up to 7 units from the player, half as opaque at 8.5 and gone
// at 10. Zero turns either fade off, and the test also keeps smoothstep from getting two equal
// edges, where its result is undefined. For soft edges, vRibbon.y must run from -1 to 1 across the
// ribbon.
const char* const kLineFragment = R"glsl(#version 330 core
in vec3 vWorldPosition;
in vec4 vColor;
in vec2 vRibbon;

uniform vec4 uColor;
uniform vec4 uPlayerPosition;
uniform float uFadeNear;
uniform float uFadeFar;
uniform int uSoftEdges;

out vec4 fragColor;

void main() {
    vec4 color = vColor * uColor;
    float d = distance(vWorldPosition, uPlayerPosition.xyz);
    if (uFadeNear > 0.0) color.a *= smoothstep(0.0, uFadeNear, d);
    if (uFadeFar > 0.0) color.a *= 1.0 - smoothstep(uFadeFar * 0.7, uFadeFar, d);
    if (uSoftEdges != 0) {
        // Anti-aliased sides: full inside, falling off over one pixel.
        float across = abs(vRibbon.y);
        color.a *= clamp((1.0 - across) / max(fwidth(across), 1e-4), 0.0, 1.0);
    }
    fragColor = color;
}
)glsl";

// Needs no vertex attributes, just a draw of three vertices starting at index 0. Depth comes out
// mid-range, not at the far plane, so a draw that wrote depth would hide meshes behind it.
const char* const kSkyVertex = R"glsl(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle that covers the picture: (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)glsl";

// Each pixel's far-plane point is unprojected and divided by w to get the view direction, so the
// matrix and uCameraPosition must come from the same camera. Below the horizon the bottom colour
// is reached at dir.y = -1/6, roughly 10 degrees down. uSunSize acts as the disc's angular radius:
// full within 85% of it, fading out at the rim. The direction's length is tested first because
// normalizing a zero vector is undefined.
const char* const kSkyFragment = R"glsl(#version 330 core
in vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
uniform vec3 uBottomColor;
uniform float uExponent;
uniform vec3 uSunDirection;   // towards the light; zero without one
uniform vec4 uSunColor;
uniform float uSunSize;       // degrees

out vec4 fragColor;

void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float up = dir.y;
    vec3 color;
    if (up >= 0.0)
        color = mix(uHorizonColor, uTopColor, pow(clamp(up, 0.0, 1.0), max(uExponent, 1e-3) * 0.6));
    else
        color = mix(uHorizonColor, uBottomColor, clamp(-up * 6.0, 0.0, 1.0));
    if (uSunColor.a > 0.0 && dot(uSunDirection, uSunDirection) > 0.0) {
        float c = dot(dir, normalize(uSunDirection));
        float size = radians(max(uSunSize, 0.01));
        float disc = smoothstep(cos(size), cos(size * 0.85), c);
        float glow = pow(max(c, 0.0), 200.0) * 0.35 + pow(max(c, 0.0), 12.0) * 0.08;
        color += uSunColor.rgb * uSunColor.a * (disc + glow);
    }
    fragColor = vec4(color, 1.0);
}
)glsl";

}  // namespace gl_shaders
