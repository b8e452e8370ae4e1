#pragma once

// Art the renderer benchmark makes for itself, deterministic and written
// into a temporary folder: a skinned grid as .x text and a noisy PNG.

#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/Renderer/Image/ImageTypes.h"
#include "platform/gfx/GfxTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

// A grid of columns x rows vertices standing in the x-y plane, one unit of
// height per bone, bent by a chain of bones running up its middle: each
// vertex follows the two bones nearest its height (one where it sits on a
// bone). One animation set turns the first animatedBones bones about z with
// keysPerBone rotation keys each.
struct SSkinnedGridSpec
{
    uint32_t columns = 250;
    uint32_t rows = 200;
    uint32_t bones = 60;
    uint32_t animatedBones = 50;
    uint32_t keysPerBone = 20;
};

namespace bench_art
{
inline void Append(std::string& text, const char* format, double a, double b, double c)
{
    char line[96];
    std::snprintf(line, sizeof(line), format, a, b, c);
    text += line;
}

inline std::string Matrix(float tx, float ty, float tz)
{
    char line[160];
    std::snprintf(line, sizeof(line), "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,%.4f,%.4f,%.4f,1.0;;", tx, ty,
                  tz);
    return line;
}

// Bones 0 .. bones-1 sit at heights 0 .. bones-1; a vertex row's height
// spreads the rows over that span.
inline float RowHeight(const SSkinnedGridSpec& spec, uint32_t row)
{
    return spec.rows > 1 ? float(row) * float(spec.bones - 1) / float(spec.rows - 1) : 0.0f;
}

// The lower of the vertex row's two bones and the upper one's weight.
inline void RowBones(const SSkinnedGridSpec& spec, uint32_t row, uint32_t& lower, float& upperWeight)
{
    const float height = RowHeight(spec, row);
    lower = std::min(uint32_t(height), spec.bones >= 2 ? spec.bones - 2 : 0u);
    upperWeight = std::clamp(height - float(lower), 0.0f, 1.0f);
}
} // namespace bench_art

inline uint32_t SkinnedGridVertexCount(const SSkinnedGridSpec& spec)
{
    return spec.columns * spec.rows;
}

inline std::string MakeSkinnedGridX(const SSkinnedGridSpec& spec)
{
    using namespace bench_art;
    const uint32_t vertices = SkinnedGridVertexCount(spec);
    const uint32_t faces = 2 * (spec.columns - 1) * (spec.rows - 1);
    std::string text = "xof 0303txt 0032\nAnimTicksPerSecond {\n 30;\n}\nFrame Root {\n FrameTransformMatrix {\n  " +
                       Matrix(0, 0, 0) + "\n }\n";
    // The chain: each bone one unit above its parent.
    for (uint32_t bone = 0; bone < spec.bones; ++bone) {
        text += " Frame Bone" + std::to_string(bone) + " {\n  FrameTransformMatrix {\n   " +
                Matrix(0, bone == 0 ? 0.0f : 1.0f, 0) + "\n  }\n";
    }
    for (uint32_t bone = 0; bone < spec.bones; ++bone) {
        text += " }\n";
    }
    text += " Frame Skin {\n  Mesh Body {\n   " + std::to_string(vertices) + ";\n";
    const float width = float(spec.bones) * 0.5f;
    for (uint32_t row = 0; row < spec.rows; ++row) {
        for (uint32_t column = 0; column < spec.columns; ++column) {
            const bool last = row + 1 == spec.rows && column + 1 == spec.columns;
            Append(text, last ? "%.4f;%.4f;%.4f;;\n" : "%.4f;%.4f;%.4f;,\n",
                   (float(column) / float(spec.columns - 1) - 0.5f) * width, RowHeight(spec, row), 0.0);
        }
    }
    text += std::to_string(faces) + ";\n";
    std::string faceText;
    uint32_t written = 0;
    for (uint32_t row = 0; row + 1 < spec.rows; ++row) {
        for (uint32_t column = 0; column + 1 < spec.columns; ++column) {
            const uint32_t a = row * spec.columns + column;
            const uint32_t b = a + 1;
            const uint32_t c = a + spec.columns;
            const uint32_t d = c + 1;
            const uint32_t corners[2][3] = {{a, c, b}, {b, c, d}};
            for (const auto& face : corners) {
                faceText += "3;" + std::to_string(face[0]) + "," + std::to_string(face[1]) + "," +
                            std::to_string(face[2]);
                faceText += ++written == faces ? ";;\n" : ";,\n";
            }
        }
    }
    text += faceText;
    // One normal a vertex, facing the viewer, indexed as the faces are.
    text += "   MeshNormals {\n    " + std::to_string(vertices) + ";\n";
    for (uint32_t vertex = 0; vertex < vertices; ++vertex) {
        text += vertex + 1 == vertices ? "0.0;0.0;-1.0;;\n" : "0.0;0.0;-1.0;,\n";
    }
    text += std::to_string(faces) + ";\n" + faceText;
    text += "   }\n   MeshTextureCoords {\n    " + std::to_string(vertices) + ";\n";
    for (uint32_t row = 0; row < spec.rows; ++row) {
        for (uint32_t column = 0; column < spec.columns; ++column) {
            const bool last = row + 1 == spec.rows && column + 1 == spec.columns;
            char line[64];
            std::snprintf(line, sizeof(line), last ? "%.4f;%.4f;;\n" : "%.4f;%.4f;,\n",
                          double(column) / double(spec.columns - 1), double(row) / double(spec.rows - 1));
            text += line;
        }
    }
    text += "   }\n   MeshMaterialList {\n    1;\n    " + std::to_string(faces) + ";\n";
    for (uint32_t face = 0; face < faces; ++face) {
        text += face + 1 == faces ? "0;;\n" : "0,\n";
    }
    text += "    Material Hide {\n     0.8;0.7;0.6;1.0;;\n     10.0;\n     0.2;0.2;0.2;;\n     0.0;0.0;0.0;;\n"
            "    }\n   }\n";
    text += "   XSkinMeshHeader {\n    2;\n    4;\n    " + std::to_string(spec.bones) + ";\n   }\n";
    for (uint32_t bone = 0; bone < spec.bones; ++bone) {
        std::string indices;
        std::string weights;
        uint32_t count = 0;
        for (uint32_t row = 0; row < spec.rows; ++row) {
            uint32_t lower = 0;
            float upper = 0.0f;
            bench_art::RowBones(spec, row, lower, upper);
            const float weight = bone == lower ? 1.0f - upper : bone == lower + 1 ? upper : 0.0f;
            if (weight <= 0.0f) {
                continue;
            }
            char value[32];
            std::snprintf(value, sizeof(value), "%.4f", double(weight));
            for (uint32_t column = 0; column < spec.columns; ++column) {
                const char* separator = count == 0 ? "" : ",\n";
                indices += separator + std::to_string(row * spec.columns + column);
                weights += separator;
                weights += value;
                ++count;
            }
        }
        text += "   SkinWeights {\n    \"Bone" + std::to_string(bone) + "\";\n    " + std::to_string(count) +
                ";\n" + indices + (count != 0 ? ";\n" : "") + weights + (count != 0 ? ";\n    " : "    ") +
                Matrix(0, -float(bone), 0) + "\n   }\n";
    }
    text += "  }\n }\n}\nAnimationSet Sway {\n";
    for (uint32_t bone = 0; bone < spec.animatedBones && bone < spec.bones; ++bone) {
        text += " Animation {\n  { Bone" + std::to_string(bone) + " }\n  AnimationKey {\n   0;\n   " +
                std::to_string(spec.keysPerBone) + ";\n";
        for (uint32_t key = 0; key < spec.keysPerBone; ++key) {
            const double angle = 0.2 * std::sin(double(key + bone) * 0.7);
            char line[96];
            std::snprintf(line, sizeof(line), "   %u;4;%.5f,0.0,0.0,%.5f;;%s\n", key * 10, std::cos(angle * 0.5),
                          std::sin(angle * 0.5), key + 1 == spec.keysPerBone ? ";" : ",");
            text += line;
        }
        text += "  }\n }\n";
    }
    return text + "}\n";
}

// A size x size PNG of a smooth pattern with low-bit noise (so it neither
// compresses to nothing nor is pure noise), fully opaque.
inline HRESULT WriteNoisyPng(const std::string& path, uint32_t size)
{
    CImage image;
    HRESULT hr = image.Create(platform::D3DRTYPE_TEXTURE, platform::D3DFMT_A8R8G8B8, size, size, 1, 1);
    if (FAILED(hr)) {
        return hr;
    }
    SImageLevel level = image.GetLevel(0, 0);
    for (uint32_t y = 0; y < level.height; ++y) {
        uint8_t* row = level.data + size_t(y) * level.rowPitch;
        for (uint32_t x = 0; x < level.width; ++x) {
            // A per-texel integer hash for the noise: the same picture every run.
            uint32_t hash = x * 0x9E3779B1u ^ y * 0x85EBCA77u;
            hash ^= hash >> 15;
            hash *= 0x2C1B3C6Du;
            hash ^= hash >> 12;
            row[x * 4 + 0] = uint8_t((x >> 3) ^ (hash & 0x0F));          // blue
            row[x * 4 + 1] = uint8_t((y >> 3) ^ ((hash >> 4) & 0x0F));   // green
            row[x * 4 + 2] = uint8_t(((x + y) >> 4) ^ ((hash >> 8) & 0x0F));
            row[x * 4 + 3] = 0xFF;
        }
    }
    return WriteImageToFile(path.c_str(), image, IMAGE_FILE_PNG);
}
