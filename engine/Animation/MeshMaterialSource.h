#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a mesh material is built from: a material record of an animation
// file as the modelling tool exported it (name, colours, texture stages,
// attribute groups, sub-materials). The mesh loader fills one from the
// file's material; CMeshMaterial reads it only while it is built.

// An attribute of a group: the modelling tool's key frames of an integer or
// of an enumeration, whose table (when it has one) names the values.
struct SMeshMaterialAttribute
{
    enum class EKind
    {
        Int,
        Enum,
        Other,   // floats, vectors, texts: nothing a material ID is read from
    };
    struct SEnumItem
    {
        int32_t value = 0;
        std::string name;
    };

    std::string name;
    EKind kind = EKind::Other;
    std::vector<int32_t> values;   // one a key frame; the first is the one read
    bool hasEnumTable = false;
    std::vector<SEnumItem> enumItems;
};

struct SMeshMaterialAttributeGroup
{
    std::string name;
    std::vector<SMeshMaterialAttribute> attributes;
};

struct SMeshMaterialSource
{
    std::string name;
    // Red, green, blue, alpha.
    float ambient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float diffuse[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float emissive[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float specular[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // One entry a texture stage: the path of the stage's texture file, empty
    // when the stage holds no texture file (an embedded image or nothing).
    std::vector<std::string> stageTextureFiles;
    std::vector<SMeshMaterialAttributeGroup> attributeGroups;
    std::vector<SMeshMaterialSource> subMaterials;
};
