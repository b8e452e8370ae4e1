// Shared by the sample effects: object space to clip space. Matrices arrive
// in the engine's row-vector layout, so the point goes on the left.
uniform mat4 u_WorldViewProjection;

vec4 TransformToClip(vec3 position)
{
    return vec4(position, 1.0) * u_WorldViewProjection;
}
