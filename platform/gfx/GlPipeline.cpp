#include "platform/gfx/GlPipeline.h"

#include "platform/gfx/GfxLog.h"
#include "platform/gfx/GlProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

namespace platform
{
namespace
{
const char* const VERTEX_SOURCE = R"(
in vec4 a_Position;
in vec4 a_BlendWeight;
in vec4 a_BlendIndices;
in vec3 a_Normal;
in vec4 a_Color0;
in vec4 a_Color1;
in float a_PointSize;
in vec4 a_TexCoord0;
in vec4 a_TexCoord1;
in vec4 a_TexCoord2;
in vec4 a_TexCoord3;
in vec4 a_TexCoord4;
in vec4 a_TexCoord5;
in vec4 a_TexCoord6;
in vec4 a_TexCoord7;

uniform mat4 u_WorldView[PALETTE_SIZE];
uniform mat4 u_Projection;
uniform int u_BlendWeights;
uniform int u_IndexedBlend;        // 0 in order, 1 UBYTE4 indices, 2 D3DCOLOR indices
uniform int u_Pretransformed;
uniform vec4 u_Viewport;          // x, y, width, height in pixels
uniform int u_HasNormal;
uniform int u_HasColor0;
uniform int u_HasColor1;
uniform int u_HasPointSize;
uniform int u_NormalizeNormals;
uniform int u_Lighting;
uniform int u_LightCount;
uniform int u_LightType[8];
uniform vec4 u_LightDiffuse[8];
uniform vec4 u_LightSpecular[8];
uniform vec4 u_LightAmbient[8];
uniform vec3 u_LightPosition[8];   // view space
uniform vec3 u_LightDirection[8];  // view space, the way the light shines
uniform float u_LightRange[8];
uniform vec3 u_LightAttenuation[8];
uniform vec3 u_LightSpot[8];       // cos(theta / 2), cos(phi / 2), falloff
uniform vec4 u_MaterialDiffuse;
uniform vec4 u_MaterialAmbient;
uniform vec4 u_MaterialSpecular;
uniform vec4 u_MaterialEmissive;
uniform float u_MaterialPower;
uniform ivec4 u_MaterialSource;    // diffuse, specular, ambient, emissive: 0 material, 1 colour 1, 2 colour 2
uniform vec4 u_GlobalAmbient;
uniform int u_SpecularEnable;
uniform int u_LocalViewer;
uniform int u_FogRange;
uniform float u_PointSize;
uniform int u_TexIndex[8];
uniform int u_TexFlags[8];
uniform mat4 u_TexMatrix[8];

out vec4 v_Diffuse;
out vec4 v_Specular;
out float v_FogDistance;
out vec4 v_Tex[8];

vec4 MaterialColour(int source, vec4 material)
{
    if (source == 1 && u_HasColor0 != 0) {
        return a_Color0;
    }
    if (source == 2 && u_HasColor1 != 0) {
        return a_Color1;
    }
    return material;
}

// The palette entry of one influence: in order without indexed blending,
// else the vertex's index for it (a D3DCOLOR's bytes come swizzled).
int BlendMatrix(int influence)
{
    if (u_IndexedBlend == 0) {
        return influence;
    }
    vec4 slots = u_IndexedBlend == 2 ? a_BlendIndices.zyxw * 255.0 : a_BlendIndices;
    return clamp(int(slots[influence] + 0.5), 0, PALETTE_SIZE - 1);
}

vec4 InputTexCoord(int index)
{
    switch (index) {
    case 0: return a_TexCoord0;
    case 1: return a_TexCoord1;
    case 2: return a_TexCoord2;
    case 3: return a_TexCoord3;
    case 4: return a_TexCoord4;
    case 5: return a_TexCoord5;
    case 6: return a_TexCoord6;
    default: return a_TexCoord7;
    }
}

void main()
{
    vec4 viewPosition;
    vec3 viewNormal = vec3(0.0, 0.0, 1.0);
    if (u_Pretransformed != 0) {
        float w = a_Position.w != 0.0 ? 1.0 / a_Position.w : 1.0;
        vec2 ndc = vec2((a_Position.x - u_Viewport.x) / u_Viewport.z * 2.0 - 1.0,
                        1.0 - (a_Position.y - u_Viewport.y) / u_Viewport.w * 2.0);
        gl_Position = vec4(ndc * w, a_Position.z * w, w);
        viewPosition = vec4(0.0, 0.0, a_Position.z, 1.0);
    } else {
        vec4 position = vec4(a_Position.xyz, 1.0);
        if (u_BlendWeights == 0 && u_IndexedBlend == 0) {
            viewPosition = position * u_WorldView[0];
            viewNormal = a_Normal * mat3(u_WorldView[0]);
        } else {
            // The last weight is what the others leave.
            float weights[4] = float[4](a_BlendWeight.x, a_BlendWeight.y, a_BlendWeight.z, 0.0);
            float rest = 1.0;
            viewPosition = vec4(0.0);
            viewNormal = vec3(0.0);
            for (int i = 0; i < u_BlendWeights; ++i) {
                mat4 bone = u_WorldView[BlendMatrix(i)];
                viewPosition += weights[i] * (position * bone);
                viewNormal += weights[i] * (a_Normal * mat3(bone));
                rest -= weights[i];
            }
            mat4 last = u_WorldView[BlendMatrix(u_BlendWeights)];
            viewPosition += rest * (position * last);
            viewNormal += rest * (a_Normal * mat3(last));
        }
        gl_Position = viewPosition * u_Projection;
    }
    if (u_NormalizeNormals != 0 && dot(viewNormal, viewNormal) > 0.0) {
        viewNormal = normalize(viewNormal);
    }

    vec4 diffuse = u_HasColor0 != 0 ? a_Color0 : vec4(1.0);
    vec4 specular = u_HasColor1 != 0 ? a_Color1 : vec4(0.0);
    if (u_Lighting != 0 && u_Pretransformed == 0) {
        vec4 materialDiffuse = MaterialColour(u_MaterialSource.x, u_MaterialDiffuse);
        vec4 materialSpecular = MaterialColour(u_MaterialSource.y, u_MaterialSpecular);
        vec4 materialAmbient = MaterialColour(u_MaterialSource.z, u_MaterialAmbient);
        vec4 materialEmissive = MaterialColour(u_MaterialSource.w, u_MaterialEmissive);
        vec3 ambient = u_GlobalAmbient.rgb;
        vec3 lit = vec3(0.0);
        vec3 shine = vec3(0.0);
        vec3 position = viewPosition.xyz / viewPosition.w;
        vec3 toEye = u_LocalViewer != 0 ? normalize(-position) : vec3(0.0, 0.0, -1.0);
        for (int i = 0; i < u_LightCount; ++i) {
            vec3 toLight;
            float attenuation = 1.0;
            if (u_LightType[i] == 3) {
                toLight = -normalize(u_LightDirection[i]);
            } else {
                vec3 offset = u_LightPosition[i] - position;
                float distance = length(offset);
                if (distance > u_LightRange[i]) {
                    continue;
                }
                toLight = offset / max(distance, 1e-6);
                vec3 a = u_LightAttenuation[i];
                attenuation = 1.0 / max(a.x + a.y * distance + a.z * distance * distance, 1e-6);
                if (u_LightType[i] == 2) {
                    float rho = dot(-toLight, normalize(u_LightDirection[i]));
                    if (rho <= u_LightSpot[i].y) {
                        attenuation = 0.0;
                    } else if (rho < u_LightSpot[i].x) {
                        float ratio = (rho - u_LightSpot[i].y) / max(u_LightSpot[i].x - u_LightSpot[i].y, 1e-6);
                        attenuation *= pow(ratio, u_LightSpot[i].z);
                    }
                }
            }
            ambient += attenuation * u_LightAmbient[i].rgb;
            float facing = max(dot(viewNormal, toLight), 0.0);
            lit += attenuation * facing * u_LightDiffuse[i].rgb;
            if (u_SpecularEnable != 0 && facing > 0.0 && u_MaterialPower > 0.0) {
                vec3 halfway = normalize(toLight + toEye);
                shine += attenuation * pow(max(dot(viewNormal, halfway), 0.0), u_MaterialPower) * u_LightSpecular[i].rgb;
            }
        }
        diffuse = vec4(clamp(materialEmissive.rgb + ambient * materialAmbient.rgb + lit * materialDiffuse.rgb, 0.0, 1.0),
                       materialDiffuse.a);
        specular = vec4(clamp(shine * materialSpecular.rgb, 0.0, 1.0), materialSpecular.a);
    }
    v_Diffuse = diffuse;
    v_Specular = specular;
    v_FogDistance = u_FogRange != 0 ? length(viewPosition.xyz) : abs(viewPosition.z);

    vec3 reflection = reflect(normalize(viewPosition.xyz), viewNormal);
    for (int stage = 0; stage < 8; ++stage) {
        int index = u_TexIndex[stage];
        int generate = index >> 16;
        vec4 coordinate;
        if (generate == 1) {
            coordinate = vec4(viewNormal, 1.0);
        } else if (generate == 2) {
            coordinate = vec4(viewPosition.xyz, 1.0);
        } else if (generate == 3) {
            coordinate = vec4(reflection, 1.0);
        } else if (generate == 4) {
            vec3 r = reflection + vec3(0.0, 0.0, 1.0);
            float m = 2.0 * sqrt(max(dot(r, r), 1e-6));
            coordinate = vec4(reflection.x / m + 0.5, -reflection.y / m + 0.5, 0.0, 1.0);
        } else {
            coordinate = InputTexCoord(index & 7);
        }
        int flags = u_TexFlags[stage];
        if ((flags & 255) != 0) {
            coordinate = vec4(coordinate.xyz, generate != 0 ? 1.0 : coordinate.w) * u_TexMatrix[stage];
        }
        v_Tex[stage] = coordinate;
    }
    gl_PointSize = u_HasPointSize != 0 ? a_PointSize : u_PointSize;
}
)";

const char* const FRAGMENT_SOURCE = R"(
in vec4 v_Diffuse;
in vec4 v_Specular;
in float v_FogDistance;
in vec4 v_Tex[8];
out vec4 o_Colour;

uniform int u_ColorOp[8];
uniform ivec3 u_ColorArg[8];   // arguments 1, 2 and 0
uniform int u_AlphaOp[8];
uniform ivec3 u_AlphaArg[8];
uniform int u_ResultArg[8];
uniform int u_TexFlags[8];
uniform vec4 u_StageConstant[8];
uniform vec4 u_TextureFactor;
uniform int u_SpecularEnable;
uniform int u_AlphaFunc;       // 0 off, else the comparison
uniform float u_AlphaRef;
uniform int u_FogMode;         // 0 none, 1 exp, 2 exp2, 3 linear
uniform vec4 u_FogColour;
uniform float u_FogStart;
uniform float u_FogEnd;
uniform float u_FogDensity;

#if STAGE_KIND_0 == 1
uniform sampler2D u_Stage0;
#elif STAGE_KIND_0 == 2
uniform samplerCube u_Stage0;
#elif STAGE_KIND_0 == 3
uniform sampler3D u_Stage0;
#endif
#if STAGE_KIND_1 == 1
uniform sampler2D u_Stage1;
#elif STAGE_KIND_1 == 2
uniform samplerCube u_Stage1;
#elif STAGE_KIND_1 == 3
uniform sampler3D u_Stage1;
#endif
#if STAGE_KIND_2 == 1
uniform sampler2D u_Stage2;
#elif STAGE_KIND_2 == 2
uniform samplerCube u_Stage2;
#elif STAGE_KIND_2 == 3
uniform sampler3D u_Stage2;
#endif
#if STAGE_KIND_3 == 1
uniform sampler2D u_Stage3;
#elif STAGE_KIND_3 == 2
uniform samplerCube u_Stage3;
#elif STAGE_KIND_3 == 3
uniform sampler3D u_Stage3;
#endif
#if STAGE_KIND_4 == 1
uniform sampler2D u_Stage4;
#elif STAGE_KIND_4 == 2
uniform samplerCube u_Stage4;
#elif STAGE_KIND_4 == 3
uniform sampler3D u_Stage4;
#endif
#if STAGE_KIND_5 == 1
uniform sampler2D u_Stage5;
#elif STAGE_KIND_5 == 2
uniform samplerCube u_Stage5;
#elif STAGE_KIND_5 == 3
uniform sampler3D u_Stage5;
#endif
#if STAGE_KIND_6 == 1
uniform sampler2D u_Stage6;
#elif STAGE_KIND_6 == 2
uniform samplerCube u_Stage6;
#elif STAGE_KIND_6 == 3
uniform sampler3D u_Stage6;
#endif
#if STAGE_KIND_7 == 1
uniform sampler2D u_Stage7;
#elif STAGE_KIND_7 == 2
uniform samplerCube u_Stage7;
#elif STAGE_KIND_7 == 3
uniform sampler3D u_Stage7;
#endif

vec4 Coordinate(int stage)
{
    vec4 c = v_Tex[stage];
    int flags = u_TexFlags[stage];
    if ((flags & 256) != 0) {
        int count = flags & 255;
        float q = count == 2 ? c.y : (count == 3 ? c.z : c.w);
        if (q != 0.0) {
            c /= q;
        }
    }
    return c;
}

vec4 SampleStage(int stage)
{
    vec4 c = Coordinate(stage);
    switch (stage) {
#if STAGE_KIND_0 == 1
    case 0: return texture(u_Stage0, c.xy);
#elif STAGE_KIND_0 != 0
    case 0: return texture(u_Stage0, c.xyz);
#endif
#if STAGE_KIND_1 == 1
    case 1: return texture(u_Stage1, c.xy);
#elif STAGE_KIND_1 != 0
    case 1: return texture(u_Stage1, c.xyz);
#endif
#if STAGE_KIND_2 == 1
    case 2: return texture(u_Stage2, c.xy);
#elif STAGE_KIND_2 != 0
    case 2: return texture(u_Stage2, c.xyz);
#endif
#if STAGE_KIND_3 == 1
    case 3: return texture(u_Stage3, c.xy);
#elif STAGE_KIND_3 != 0
    case 3: return texture(u_Stage3, c.xyz);
#endif
#if STAGE_KIND_4 == 1
    case 4: return texture(u_Stage4, c.xy);
#elif STAGE_KIND_4 != 0
    case 4: return texture(u_Stage4, c.xyz);
#endif
#if STAGE_KIND_5 == 1
    case 5: return texture(u_Stage5, c.xy);
#elif STAGE_KIND_5 != 0
    case 5: return texture(u_Stage5, c.xyz);
#endif
#if STAGE_KIND_6 == 1
    case 6: return texture(u_Stage6, c.xy);
#elif STAGE_KIND_6 != 0
    case 6: return texture(u_Stage6, c.xyz);
#endif
#if STAGE_KIND_7 == 1
    case 7: return texture(u_Stage7, c.xy);
#elif STAGE_KIND_7 != 0
    case 7: return texture(u_Stage7, c.xyz);
#endif
    default: return vec4(1.0);   // a stage without a texture reads white
    }
}

vec4 Argument(int argument, vec4 current, vec4 tex, vec4 temp, vec4 constant)
{
    int selector = argument & 15;
    vec4 value;
    if (selector == 0) value = v_Diffuse;
    else if (selector == 1) value = current;
    else if (selector == 2) value = tex;
    else if (selector == 3) value = u_TextureFactor;
    else if (selector == 4) value = v_Specular;
    else if (selector == 5) value = temp;
    else value = constant;
    if ((argument & 16) != 0) value = vec4(1.0) - value;
    if ((argument & 32) != 0) value = vec4(value.a);
    return value;
}

vec4 Operate(int op, vec4 a1, vec4 a2, vec4 a0, vec4 current, vec4 tex)
{
    switch (op) {
    case 2: return a1;
    case 3: return a2;
    case 4: return a1 * a2;
    case 5: return 2.0 * a1 * a2;
    case 6: return 4.0 * a1 * a2;
    case 7: return a1 + a2;
    case 8: return a1 + a2 - 0.5;
    case 9: return 2.0 * (a1 + a2 - 0.5);
    case 10: return a1 - a2;
    case 11: return a1 + a2 - a1 * a2;
    case 12: return mix(a2, a1, v_Diffuse.a);
    case 13: return mix(a2, a1, tex.a);
    case 14: return mix(a2, a1, u_TextureFactor.a);
    case 15: return a1 + a2 * (1.0 - tex.a);
    case 16: return mix(a2, a1, current.a);
    case 17: return a1;
    case 18: return vec4(a1.rgb + a1.a * a2.rgb, a1.a);
    case 19: return vec4(a1.rgb * a2.rgb, a1.a);
    case 20: return vec4((1.0 - a1.a) * a2.rgb + a1.rgb, a1.a);
    case 21: return vec4((vec3(1.0) - a1.rgb) * a2.rgb, a1.a);
    case 24: return vec4(clamp(dot(a1.rgb * 2.0 - 1.0, a2.rgb * 2.0 - 1.0), 0.0, 1.0));
    case 25: return a0 + a1 * a2;
    case 26: return mix(a2, a1, a0);
    default: return a1;
    }
}

bool Passes(int func, float value, float reference)
{
    switch (func) {
    case 1: return false;
    case 2: return value < reference;
    case 3: return value == reference;
    case 4: return value <= reference;
    case 5: return value > reference;
    case 6: return value != reference;
    case 7: return value >= reference;
    default: return true;
    }
}

void main()
{
    vec4 current = v_Diffuse;
    vec4 temp = vec4(0.0);
    for (int stage = 0; stage < 8; ++stage) {
        int colorOp = u_ColorOp[stage];
        if (colorOp == 1) {
            break;
        }
        vec4 tex = SampleStage(stage);
        vec4 constant = u_StageConstant[stage];
        ivec3 ca = u_ColorArg[stage];
        vec4 colour = Operate(colorOp, Argument(ca.x, current, tex, temp, constant),
                              Argument(ca.y, current, tex, temp, constant),
                              Argument(ca.z, current, tex, temp, constant), current, tex);
        int alphaOp = u_AlphaOp[stage];
        float alpha = current.a;
        if (alphaOp != 1) {
            ivec3 aa = u_AlphaArg[stage];
            alpha = Operate(alphaOp, Argument(aa.x, current, tex, temp, constant),
                            Argument(aa.y, current, tex, temp, constant),
                            Argument(aa.z, current, tex, temp, constant), current, tex).a;
        }
        vec4 result = clamp(vec4(colour.rgb, alpha), 0.0, 1.0);
        if (u_ResultArg[stage] == 5) {
            temp = result;
        } else {
            current = result;
        }
    }
    if (u_SpecularEnable != 0) {
        current.rgb = clamp(current.rgb + v_Specular.rgb, 0.0, 1.0);
    }
    if (u_AlphaFunc != 0 && !Passes(u_AlphaFunc, floor(current.a * 255.0 + 0.5), u_AlphaRef)) {
        discard;
    }
    if (u_FogMode != 0) {
        float d = v_FogDistance;
        float f;
        if (u_FogMode == 3) {
            f = u_FogEnd != u_FogStart ? (u_FogEnd - d) / (u_FogEnd - u_FogStart) : 1.0;
        } else if (u_FogMode == 1) {
            f = exp(-d * u_FogDensity);
        } else {
            f = exp(-(d * u_FogDensity) * (d * u_FogDensity));
        }
        current.rgb = mix(u_FogColour.rgb, current.rgb, clamp(f, 0.0, 1.0));
    }
    o_Colour = current;
}
)";

// Vertex uniform components kept for everything but the palette: lights,
// material, texture matrices and the switches take about half of it.
constexpr GLint PALETTE_UNIFORM_RESERVE = 1024;
constexpr GLint PALETTE_COMPONENTS_PER_MATRIX = 16;
constexpr uint32_t PALETTE_MAX = 256;
constexpr uint32_t PALETTE_MIN = 4;

float AsFloat(uint32_t bits)
{
    return std::bit_cast<float>(bits);
}

void ToColour(D3DCOLOR colour, float* out)
{
    out[0] = float((colour >> 16) & 0xFF) / 255.0f;
    out[1] = float((colour >> 8) & 0xFF) / 255.0f;
    out[2] = float(colour & 0xFF) / 255.0f;
    out[3] = float(colour >> 24) / 255.0f;
}

D3DVECTOR TransformPoint(const D3DVECTOR& p, const D3DMATRIX& m)
{
    return D3DVECTOR{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                     p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                     p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

D3DVECTOR TransformDirection(const D3DVECTOR& p, const D3DMATRIX& m)
{
    return D3DVECTOR{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0],
                     p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1],
                     p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2]};
}
} // namespace

uint32_t GetGlBlendPaletteSize()
{
    GLint components = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &components);
    const GLint room = (components - PALETTE_UNIFORM_RESERVE) / PALETTE_COMPONENTS_PER_MATRIX;
    return std::clamp(uint32_t(std::max(room, 0)), PALETTE_MIN, PALETTE_MAX);
}

CGlPipeline::~CGlPipeline()
{
    Release();
}

void CGlPipeline::Release()
{
    for (auto& entry : m_Variants) {
        if (entry.second.program != 0) {
            glDeleteProgram(entry.second.program);
        }
    }
    m_Variants.clear();
}

int32_t CGlPipeline::Location(SVariant& variant, const char* name)
{
    const auto found = variant.locations.find(name);
    if (found != variant.locations.end()) {
        return found->second;
    }
    const int32_t location = glGetUniformLocation(variant.program, name);
    variant.locations.emplace(name, location);
    return location;
}

uint32_t CGlPipeline::Prepare(const SGlFixedState& state, std::vector<std::string>& warned)
{
    uint32_t key = 0;
    for (uint32_t stage = 0; stage < MAX_TEXTURE_STAGES; ++stage) {
        key |= (state.stageKinds[stage] & 3) << (stage * 2);
    }
    SVariant& variant = m_Variants[key];
    if (variant.program == 0) {
        if (m_Failed) {
            return 0;
        }
        if (m_PaletteSize == 0) {
            m_PaletteSize = GetGlBlendPaletteSize();
        }
        std::string header = "#version 450 core\n#define PALETTE_SIZE " + std::to_string(m_PaletteSize) + "\n";
        for (uint32_t stage = 0; stage < MAX_TEXTURE_STAGES; ++stage) {
            header += "#define STAGE_KIND_" + std::to_string(stage) + " " +
                      std::to_string(state.stageKinds[stage]) + "\n";
        }
        const std::string vertex = header + VERTEX_SOURCE;
        const std::string fragment = header + FRAGMENT_SOURCE;
        std::string errors;
        variant.program = BuildGlProgram(vertex.c_str(), fragment.c_str(), errors);
        if (variant.program == 0) {
            GfxLog("ERROR: display device: the built-in program does not build: %s", errors.c_str());
            m_Failed = true;
            return 0;
        }
        glUseProgram(variant.program);
        for (uint32_t stage = 0; stage < MAX_TEXTURE_STAGES; ++stage) {
            const std::string name = "u_Stage" + std::to_string(stage);
            glUniform1i(glGetUniformLocation(variant.program, name.c_str()), GLint(stage));
        }
    }
    const GLuint program = variant.program;
    glUseProgram(program);
    const uint32_t* rs = state.renderStates;

    // Indexed blending picks its matrices by the vertex's indices; a vertex
    // without them blends the first matrices in order, as without it.
    const bool indexed = rs[D3DRS_INDEXEDVERTEXBLENDENABLE] != 0 && state.blendIndexKind != 0;
    if (rs[D3DRS_INDEXEDVERTEXBLENDENABLE] != 0 && !indexed) {
        WarnOnce(warned, "display device: indexed vertex blending without blend indices drawn in order");
    }
    uint32_t blend = rs[D3DRS_VERTEXBLEND];
    if (blend == D3DVBF_0WEIGHTS && indexed) {
        blend = 0;   // one matrix, the first index's, at full weight
    } else if (blend == D3DVBF_TWEENING || blend == D3DVBF_0WEIGHTS || blend > D3DVBF_3WEIGHTS) {
        WarnOnce(warned, "display device: vertex blend " + std::to_string(blend) + " drawn without blending");
        blend = 0;
    }

    // Transforms: world and view combined, as lighting runs in view space;
    // the whole palette only when the indices may reach it.
    const uint32_t matrices = indexed ? std::min<uint32_t>(m_PaletteSize, MAX_WORLD_MATRICES) : PALETTE_MIN;
    std::vector<float> worldView(size_t(matrices) * 16);
    for (uint32_t index = 0; index < matrices; ++index) {
        const D3DMATRIX product = MultiplyMatrices(state.world[index], *state.view);
        std::copy(&product.m[0][0], &product.m[0][0] + 16, worldView.begin() + ptrdiff_t(index) * 16);
    }
    glUniformMatrix4fv(Location(variant, "u_WorldView"), GLsizei(matrices), GL_TRUE, worldView.data());
    glUniformMatrix4fv(Location(variant, "u_Projection"), 1, GL_TRUE, &state.projection->m[0][0]);
    glUniform1i(Location(variant, "u_IndexedBlend"), indexed ? GLint(state.blendIndexKind) : 0);
    glUniform1i(Location(variant, "u_BlendWeights"), GLint(std::min(blend, state.blendWeights)));
    glUniform1i(Location(variant, "u_Pretransformed"), state.pretransformed ? 1 : 0);
    glUniform4f(Location(variant, "u_Viewport"), float(state.viewport.X), float(state.viewport.Y),
                float(std::max(1u, state.viewport.Width)), float(std::max(1u, state.viewport.Height)));
    glUniform1i(Location(variant, "u_HasNormal"), state.hasNormal ? 1 : 0);
    glUniform1i(Location(variant, "u_HasColor0"), state.hasColor0 ? 1 : 0);
    glUniform1i(Location(variant, "u_HasColor1"), state.hasColor1 ? 1 : 0);
    glUniform1i(Location(variant, "u_HasPointSize"), state.hasPointSize ? 1 : 0);
    glUniform1i(Location(variant, "u_NormalizeNormals"), rs[D3DRS_NORMALIZENORMALS] != 0 ? 1 : 0);
    glUniform1f(Location(variant, "u_PointSize"), AsFloat(rs[D3DRS_POINTSIZE]));

    // Lights in view space.
    const bool lighting = rs[D3DRS_LIGHTING] != 0 && state.hasNormal;
    glUniform1i(Location(variant, "u_Lighting"), lighting ? 1 : 0);
    const GLint lightCount = GLint(std::min<size_t>(state.lights.size(), MAX_ACTIVE_LIGHTS));
    glUniform1i(Location(variant, "u_LightCount"), lightCount);
    GLint types[8] = {};
    float diffuse[8][4] = {};
    float specular[8][4] = {};
    float ambient[8][4] = {};
    float position[8][3] = {};
    float direction[8][3] = {};
    float range[8] = {};
    float attenuation[8][3] = {};
    float spot[8][3] = {};
    for (GLint index = 0; index < lightCount; ++index) {
        const D3DLIGHT9& light = state.lights[size_t(index)];
        types[index] = GLint(light.Type);
        const D3DCOLORVALUE* colours[3] = {&light.Diffuse, &light.Specular, &light.Ambient};
        float(*targets[3])[4] = {diffuse, specular, ambient};
        for (int colour = 0; colour < 3; ++colour) {
            targets[colour][index][0] = colours[colour]->r;
            targets[colour][index][1] = colours[colour]->g;
            targets[colour][index][2] = colours[colour]->b;
            targets[colour][index][3] = colours[colour]->a;
        }
        const D3DVECTOR viewPosition = TransformPoint(light.Position, *state.view);
        const D3DVECTOR viewDirection = TransformDirection(light.Direction, *state.view);
        position[index][0] = viewPosition.x;
        position[index][1] = viewPosition.y;
        position[index][2] = viewPosition.z;
        direction[index][0] = viewDirection.x;
        direction[index][1] = viewDirection.y;
        direction[index][2] = viewDirection.z;
        range[index] = light.Range > 0.0f ? light.Range : 3.4e38f;
        attenuation[index][0] = light.Attenuation0;
        attenuation[index][1] = light.Attenuation1;
        attenuation[index][2] = light.Attenuation2;
        spot[index][0] = std::cos(light.Theta * 0.5f);
        spot[index][1] = std::cos(light.Phi * 0.5f);
        spot[index][2] = light.Falloff;
    }
    glUniform1iv(Location(variant, "u_LightType"), 8, types);
    glUniform4fv(Location(variant, "u_LightDiffuse"), 8, &diffuse[0][0]);
    glUniform4fv(Location(variant, "u_LightSpecular"), 8, &specular[0][0]);
    glUniform4fv(Location(variant, "u_LightAmbient"), 8, &ambient[0][0]);
    glUniform3fv(Location(variant, "u_LightPosition"), 8, &position[0][0]);
    glUniform3fv(Location(variant, "u_LightDirection"), 8, &direction[0][0]);
    glUniform1fv(Location(variant, "u_LightRange"), 8, range);
    glUniform3fv(Location(variant, "u_LightAttenuation"), 8, &attenuation[0][0]);
    glUniform3fv(Location(variant, "u_LightSpot"), 8, &spot[0][0]);
    const D3DMATERIAL9& material = state.material;
    glUniform4fv(Location(variant, "u_MaterialDiffuse"), 1, &material.Diffuse.r);
    glUniform4fv(Location(variant, "u_MaterialAmbient"), 1, &material.Ambient.r);
    glUniform4fv(Location(variant, "u_MaterialSpecular"), 1, &material.Specular.r);
    glUniform4fv(Location(variant, "u_MaterialEmissive"), 1, &material.Emissive.r);
    glUniform1f(Location(variant, "u_MaterialPower"), material.Power);
    const bool colourVertex = rs[D3DRS_COLORVERTEX] != 0;
    glUniform4i(Location(variant, "u_MaterialSource"), colourVertex ? GLint(rs[D3DRS_DIFFUSEMATERIALSOURCE]) : 0,
                colourVertex ? GLint(rs[D3DRS_SPECULARMATERIALSOURCE]) : 0,
                colourVertex ? GLint(rs[D3DRS_AMBIENTMATERIALSOURCE]) : 0,
                colourVertex ? GLint(rs[D3DRS_EMISSIVEMATERIALSOURCE]) : 0);
    float colour[4];
    ToColour(rs[D3DRS_AMBIENT], colour);
    glUniform4fv(Location(variant, "u_GlobalAmbient"), 1, colour);
    glUniform1i(Location(variant, "u_SpecularEnable"), rs[D3DRS_SPECULARENABLE] != 0 ? 1 : 0);
    glUniform1i(Location(variant, "u_LocalViewer"), rs[D3DRS_LOCALVIEWER] != 0 ? 1 : 0);

    // Texture coordinates and stages.
    GLint texIndex[8];
    GLint texFlags[8];
    GLint colorOps[8];
    GLint alphaOps[8];
    GLint colorArgs[8][3];
    GLint alphaArgs[8][3];
    GLint resultArgs[8];
    float constants[8][4];
    float texMatrices[8][16];
    for (uint32_t stage = 0; stage < MAX_TEXTURE_STAGES; ++stage) {
        const uint32_t* ss = state.stageStates[stage];
        texIndex[stage] = GLint(ss[D3DTSS_TEXCOORDINDEX]);
        texFlags[stage] = GLint(ss[D3DTSS_TEXTURETRANSFORMFLAGS]);
        colorOps[stage] = GLint(ss[D3DTSS_COLOROP]);
        alphaOps[stage] = GLint(ss[D3DTSS_ALPHAOP]);
        colorArgs[stage][0] = GLint(ss[D3DTSS_COLORARG1]);
        colorArgs[stage][1] = GLint(ss[D3DTSS_COLORARG2]);
        colorArgs[stage][2] = GLint(ss[D3DTSS_COLORARG0]);
        alphaArgs[stage][0] = GLint(ss[D3DTSS_ALPHAARG1]);
        alphaArgs[stage][1] = GLint(ss[D3DTSS_ALPHAARG2]);
        alphaArgs[stage][2] = GLint(ss[D3DTSS_ALPHAARG0]);
        resultArgs[stage] = GLint(ss[D3DTSS_RESULTARG] & D3DTA_SELECTMASK);
        ToColour(ss[D3DTSS_CONSTANT], constants[stage]);
        std::copy(&state.textureMatrices[stage].m[0][0], &state.textureMatrices[stage].m[0][0] + 16,
                  texMatrices[stage]);
        const uint32_t op = ss[D3DTSS_COLOROP];
        if (op == D3DTOP_BUMPENVMAP || op == D3DTOP_BUMPENVMAPLUMINANCE || op == D3DTOP_PREMODULATE ||
            ss[D3DTSS_ALPHAOP] == D3DTOP_BUMPENVMAP || ss[D3DTSS_ALPHAOP] == D3DTOP_BUMPENVMAPLUMINANCE) {
            WarnOnce(warned, "display device: texture operation " + std::to_string(op) +
                                 " drawn as SELECTARG1 by the built-in program");
        }
        if (op == D3DTOP_DISABLE) {
            break;
        }
    }
    glUniform1iv(Location(variant, "u_TexIndex"), 8, texIndex);
    glUniform1iv(Location(variant, "u_TexFlags"), 8, texFlags);
    glUniformMatrix4fv(Location(variant, "u_TexMatrix"), 8, GL_TRUE, &texMatrices[0][0]);
    glUniform1iv(Location(variant, "u_ColorOp"), 8, colorOps);
    glUniform1iv(Location(variant, "u_AlphaOp"), 8, alphaOps);
    glUniform3iv(Location(variant, "u_ColorArg"), 8, &colorArgs[0][0]);
    glUniform3iv(Location(variant, "u_AlphaArg"), 8, &alphaArgs[0][0]);
    glUniform1iv(Location(variant, "u_ResultArg"), 8, resultArgs);
    glUniform4fv(Location(variant, "u_StageConstant"), 8, &constants[0][0]);
    ToColour(rs[D3DRS_TEXTUREFACTOR], colour);
    glUniform4fv(Location(variant, "u_TextureFactor"), 1, colour);

    // Alpha test and fog.
    glUniform1i(Location(variant, "u_AlphaFunc"), rs[D3DRS_ALPHATESTENABLE] != 0 ? GLint(rs[D3DRS_ALPHAFUNC]) : 0);
    glUniform1f(Location(variant, "u_AlphaRef"), float(rs[D3DRS_ALPHAREF] & 0xFF));
    GLint fogMode = 0;
    if (rs[D3DRS_FOGENABLE] != 0) {
        fogMode = GLint(rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE ? rs[D3DRS_FOGTABLEMODE] : rs[D3DRS_FOGVERTEXMODE]);
        if (fogMode == 0 && !state.pretransformed) {
            WarnOnce(warned, "display device: fog from the vertices' specular alpha is not drawn");
        }
    }
    glUniform1i(Location(variant, "u_FogMode"), fogMode);
    glUniform1i(Location(variant, "u_FogRange"), rs[D3DRS_RANGEFOGENABLE] != 0 ? 1 : 0);
    ToColour(rs[D3DRS_FOGCOLOR], colour);
    glUniform4fv(Location(variant, "u_FogColour"), 1, colour);
    glUniform1f(Location(variant, "u_FogStart"), AsFloat(rs[D3DRS_FOGSTART]));
    glUniform1f(Location(variant, "u_FogEnd"), AsFloat(rs[D3DRS_FOGEND]));
    glUniform1f(Location(variant, "u_FogDensity"), AsFloat(rs[D3DRS_FOGDENSITY]));
    return program;
}
} // namespace platform
