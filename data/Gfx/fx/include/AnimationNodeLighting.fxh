// The lighting of the animation node's geometry techniques. The including
// fragment shader defines USE_DIFFUSE, USE_SPECULAR and USE_NORMAL (0 or 1)
// for the textures its technique's name promises.
//
// One directional light (LightDir: the way the light travels) with an
// ambient term, and two rim lights that brighten the edges turned away from
// the eye. The models carry no tangents, so a normal map is applied in the
// frame built from the screen-space derivatives of position and texture
// coordinate.
uniform vec4 LightAmbient;
uniform vec4 LightDiffuse;
uniform vec4 LightDir;
uniform vec4 EyePos;
uniform vec3 vRimLightDir0;
uniform vec3 vRimLightDir1;
uniform vec4 RimLightDiffuse0;
uniform vec4 RimLightDiffuse1;
uniform sampler2D texDiffuse;
uniform sampler2D texSpecular;
uniform sampler2D texNormal;
in vec3 v_WorldPosition;
in vec3 v_WorldNormal;
in vec2 v_TexCoord;
out vec4 o_Colour;

vec3 SafeNormalize(vec3 v, vec3 fallback)
{
    float length2 = dot(v, v);
    return length2 > 1e-12 ? v * inversesqrt(length2) : fallback;
}

vec3 PerturbNormal(vec3 normal, vec3 position, vec2 uv)
{
    vec3 dp1 = dFdx(position);
    vec3 dp2 = dFdy(position);
    vec2 duv1 = dFdx(uv);
    vec2 duv2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, normal);
    vec3 dp1perp = cross(normal, dp1);
    vec3 tangent = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 binormal = dp2perp * duv1.y + dp1perp * duv2.y;
    float scale = max(dot(tangent, tangent), dot(binormal, binormal));
    // A face without texture stretch has no frame: keep its normal.
    if (!(scale > 1e-20)) {
        return normal;
    }
    scale = inversesqrt(scale);
    vec3 mapped = texture(texNormal, uv).xyz * 2.0 - 1.0;
    return SafeNormalize(mat3(tangent * scale, binormal * scale, normal) * mapped, normal);
}

void main()
{
    vec3 toEye = SafeNormalize(EyePos.xyz - v_WorldPosition, vec3(0.0, 0.0, -1.0));
    vec3 normal = SafeNormalize(v_WorldNormal, toEye);
#if USE_NORMAL
    normal = PerturbNormal(normal, v_WorldPosition, v_TexCoord);
#endif
    vec3 toLight = -SafeNormalize(LightDir.xyz, vec3(0.0, 0.0, 1.0));
    float lambert = max(dot(normal, toLight), 0.0);
    float edge = pow(1.0 - max(dot(normal, toEye), 0.0), 3.0);
    vec3 rim = edge * (max(dot(normal, -SafeNormalize(vRimLightDir0, vec3(0.0, 0.0, 1.0))), 0.0) * RimLightDiffuse0.rgb +
                       max(dot(normal, -SafeNormalize(vRimLightDir1, vec3(0.0, 0.0, 1.0))), 0.0) * RimLightDiffuse1.rgb);
    vec4 base = vec4(1.0);
#if USE_DIFFUSE
    base = texture(texDiffuse, v_TexCoord);
#endif
    vec3 colour = base.rgb * (LightAmbient.rgb + LightDiffuse.rgb * lambert + 0.35 * rim);
#if USE_SPECULAR
    vec3 halfway = SafeNormalize(toLight + toEye, normal);
    colour += texture(texSpecular, v_TexCoord).rgb * LightDiffuse.rgb * pow(max(dot(normal, halfway), 0.0), 24.0);
#endif
    o_Colour = vec4(clamp(colour, 0.0, 1.0), base.a);
}
