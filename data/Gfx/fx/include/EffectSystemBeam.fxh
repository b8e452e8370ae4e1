// The beam vertex shader of the effect system. The including shader
// defines DEPTH_BIAS and LOCAL (0 or 1) for what its technique's name says.
//
// Each segment is a quad of four vertices of its own: stream 0 gives the
// corner (x: -1 or 1 across the beam; y: -1 at the start point, 1 at the
// end point), stream 1 the vertex as the effect buffer wrote it. The
// maths is ours:
//   age      = fCurrentTime - spawn time
//   width    = start width + width rate age (the rate written at offset 48)
//   pulse    = between the minimum and maximum pulse scale, by
//              sin(pulse rate age); 1 when both are 0
//   across   = the bolt's direction crossed with the view direction, so the
//              quad is widened toward the eye
//   v        = along the segment times the texture scale, scrolled by the
//              scroll rate; u = the strip frame's column across the beam
//   ramp     = age / lifetime, the colour-interpolation texture's u
// A segment whose age has reached its lifetime collapses and draws nothing.
uniform mat4 matViewProjection;
uniform mat4 matViewInverse;
uniform mat4 matParentEmitter;
uniform vec3 vecView;
uniform float fCurrentTime;
uniform float fStripTextureWidth;
in vec4 a_Position;    // the corner
in vec4 a_Position1;   // the start or end point of the segment
in vec4 a_TexCoord0;   // the bolt's direction, length 1
in vec4 a_TexCoord1;   // pulse rate, minimum and maximum pulse scale
in vec4 a_TexCoord2;   // spawn time, lifetime
in vec4 a_TexCoord3;   // start width, width rate
in vec4 a_TexCoord4;   // texture scale, scroll rate
in vec4 a_TexCoord5;   // first strip frame, frames in the strip, frames a second
out vec2 v_TexCoord;
out float v_Ramp;

const float DEPTH_BIAS_AMOUNT = 0.002;

void main()
{
    float age = fCurrentTime - a_TexCoord2.x;
    float lifetime = a_TexCoord2.y;
    if (age >= lifetime || age < 0.0 || lifetime <= 0.0) {
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
        v_TexCoord = vec2(0.0);
        v_Ramp = 1.0;
        return;
    }
    vec3 point = a_Position1.xyz;
    vec3 direction = a_TexCoord0.xyz;
#if LOCAL
    point = (vec4(point, 1.0) * matParentEmitter).xyz;
    direction = (vec4(direction, 0.0) * matParentEmitter).xyz;
#endif
    vec3 across = cross(direction, vecView);
    float length2 = dot(across, across);
    // Looking straight along the bolt: widen along the screen's right.
    across = length2 > 1e-8 ? across * inversesqrt(length2) : (vec4(1.0, 0.0, 0.0, 0.0) * matViewInverse).xyz;
    float width = max(a_TexCoord3.x + a_TexCoord3.y * age, 0.0);
    float pulse = 1.0;
    if (a_TexCoord1.y != 0.0 || a_TexCoord1.z != 0.0) {
        pulse = mix(a_TexCoord1.y, a_TexCoord1.z, 0.5 + 0.5 * sin(a_TexCoord1.x * age));
    }
    vec3 world = point + across * (a_Position.x * 0.5 * width * pulse);
    gl_Position = vec4(world, 1.0) * matViewProjection;
#if DEPTH_BIAS
    gl_Position.z -= DEPTH_BIAS_AMOUNT * gl_Position.w;
#endif
    float frames = max(a_TexCoord5.y, 1.0);
    float frame = a_TexCoord5.x + (a_TexCoord5.z > 0.0 ? floor(age * a_TexCoord5.z) : 0.0);
    frame = mod(frame, frames);
    float along = 0.5 + 0.5 * a_Position.y;
    v_TexCoord = vec2((frame + 0.5 + 0.5 * a_Position.x) * fStripTextureWidth,
                      along * a_TexCoord4.x + a_TexCoord4.y * age);
    v_Ramp = clamp(age / lifetime, 0.0, 1.0);
}
