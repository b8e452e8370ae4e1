// Shared by the screen-space techniques: pixel positions (x right, y down)
// into clip space with the half viewport size the draw manager sets.
//
// The vertices keep the -0.5 offset that puts Direct3D's pixel centres on
// whole numbers; OpenGL's centres sit at +0.5, so the offset is taken back
// here, once: an image drawn at 1:1 lands exactly on whole pixels.
//
// fOffset moves every position by whole pixels before that: a window drawn
// into a texture of its own size is moved so its left-top corner lands on
// the texture's origin. (0, 0) everywhere else.
uniform float fHalfViewportWidth;
uniform float fHalfViewportHeight;
uniform vec2 fOffset;

vec4 ScreenToClip(vec4 position)
{
    const vec2 moved = position.xy + fOffset;
    return vec4((moved.x + 0.5) / fHalfViewportWidth - 1.0, 1.0 - (moved.y + 0.5) / fHalfViewportHeight,
                position.z, 1.0);
}
