// Shared by the screen-space techniques: pixel positions (x right, y down)
// into clip space with the half viewport size the draw manager sets.
//
// The vertices keep the -0.5 offset that puts Direct3D's pixel centres on
// whole numbers; OpenGL's centres sit at +0.5, so the offset is taken back
// here, once: an image drawn at 1:1 lands exactly on whole pixels.
uniform float fHalfViewportWidth;
uniform float fHalfViewportHeight;

vec4 ScreenToClip(vec4 position)
{
    return vec4((position.x + 0.5) / fHalfViewportWidth - 1.0, 1.0 - (position.y + 0.5) / fHalfViewportHeight,
                position.z, 1.0);
}
