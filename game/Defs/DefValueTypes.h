#pragma once

// The vector and colour values definitions read from their texts: a vector
// of three floats (world units or a direction) and a colour of four floats,
// each 0..1 by convention (colours read from data are not clamped, so a
// component may lie outside that range).

struct SDefVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const SDefVector3& other) const = default;
};

struct SDefColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    bool operator==(const SDefColor& other) const = default;
};
