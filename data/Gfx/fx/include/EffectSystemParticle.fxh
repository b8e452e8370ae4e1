// The particle vertex shader of the effect system. The including shader
// defines DEPTH_BIAS and LOCAL (0 or 1) for what its technique's name says.
//
// Each particle is one instance: stream 0 gives the quad corner (-1..1 on
// both axes), stream 1 the particle as the effect buffer wrote it. The
// maths is ours: the records say what a particle is, not how it moves.
//   age       = fCurrentTime - spawn time
//   position  = start + velocity age + acceleration age^2 / 2
//   size      = start scale + scale rate age (the rate written at offset 48)
//   spin      = initial rotation + rotation rate age
//   frame     = first frame + floor(age fps), wrapped by the frames in the strip
//   ramp      = age / lifetime, the colour-interpolation texture's u
// The quad faces the camera: its axes are the inverse view's right and up.
// A particle whose age has reached its lifetime (or lies before its birth)
// collapses to one point and draws nothing.
uniform mat4 matViewProjection;
uniform mat4 matViewInverse;
uniform mat4 matParentEmitter;
uniform float fCurrentTime;
uniform float fStripTextureWidth;
in vec4 a_Position;    // the corner
in vec4 a_Position1;   // position at birth
in vec4 a_TexCoord0;   // velocity
in vec4 a_TexCoord1;   // acceleration
in vec4 a_TexCoord2;   // spawn time, lifetime
in vec4 a_TexCoord3;   // start scale, scale rate
in vec4 a_TexCoord4;   // initial rotation, rotation rate
in vec4 a_TexCoord5;   // first strip frame, frames in the strip, frames a second
out vec2 v_TexCoord;
out float v_Ramp;

// A small step toward the eye in depth, so particles lying on a surface
// are not cut by it.
const float DEPTH_BIAS_AMOUNT = 0.002;

void main()
{
    float age = fCurrentTime - a_TexCoord2.x;
    float lifetime = a_TexCoord2.y;
    if (age >= lifetime || age < 0.0) {
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
        v_TexCoord = vec2(0.0);
        v_Ramp = 1.0;
        return;
    }
    vec3 centre = a_Position1.xyz + a_TexCoord0.xyz * age + 0.5 * a_TexCoord1.xyz * age * age;
#if LOCAL
    centre = (vec4(centre, 1.0) * matParentEmitter).xyz;
#endif
    float size = max(a_TexCoord3.x + a_TexCoord3.y * age, 0.0);
    float spin = a_TexCoord4.x + a_TexCoord4.y * age;
    float c = cos(spin);
    float s = sin(spin);
    vec2 corner = vec2(c * a_Position.x - s * a_Position.y, s * a_Position.x + c * a_Position.y);
    vec3 right = (vec4(1.0, 0.0, 0.0, 0.0) * matViewInverse).xyz;
    vec3 up = (vec4(0.0, 1.0, 0.0, 0.0) * matViewInverse).xyz;
    vec3 world = centre + (right * corner.x + up * corner.y) * (0.5 * size);
    gl_Position = vec4(world, 1.0) * matViewProjection;
#if DEPTH_BIAS
    gl_Position.z -= DEPTH_BIAS_AMOUNT * gl_Position.w;
#endif
    float frames = max(a_TexCoord5.y, 1.0);
    float frame = a_TexCoord5.x + (a_TexCoord5.z > 0.0 ? floor(age * a_TexCoord5.z) : 0.0);
    frame = mod(frame, frames);
    v_TexCoord = vec2((frame + 0.5 + 0.5 * a_Position.x) * fStripTextureWidth, 0.5 - 0.5 * a_Position.y);
    v_Ramp = lifetime > 0.0 ? clamp(age / lifetime, 0.0, 1.0) : 1.0;
}
