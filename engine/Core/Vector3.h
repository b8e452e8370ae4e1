#pragma once

// Three floats: a world position (x, y on the ground plane, z the height),
// a set of rotation angles in radians or a direction step.
struct SVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The scene and the sound system take the height as their second axis,
// the map as its third: this converts between the two.
inline SVector3 SwapYZ(const SVector3& v)
{
    return SVector3{v.x, v.z, v.y};
}
