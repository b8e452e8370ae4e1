/*
 * Copies an animation file's material, with its whole tree of sub-materials, into the engine's
 * plain record. ReadKitMeshMaterial drives the work and calls itself for each sub-material, while
 * two small helpers translate colours and attribute kinds. The result holds its own strings and
 * lists, with no pointer back into the file's material.
 */
#include "engine/Animation/KitMeshMaterial.h"

#include "engine/Animation/MeshMaterialSource.h"
#include "platform/anim/AnimScene.h"

namespace
{
void CopyKitColour(const platform::anim::SAnimVector4& colour, float out[4])
{
    out[0] = colour.x;
    out[1] = colour.y;
    out[2] = colour.z;
    out[3] = colour.w;
}

// A kind that is neither integer nor enumeration, also a number no constant names, ends up as
// Other.
SMeshMaterialAttribute::EKind ToMeshAttributeKind(uint8_t kind)
{
    switch (kind) {
    case platform::anim::ANIM_ATTRIBUTE_INT:
        return SMeshMaterialAttribute::EKind::Int;
    case platform::anim::ANIM_ATTRIBUTE_ENUM:
        return SMeshMaterialAttribute::EKind::Enum;
    default:
        return SMeshMaterialAttribute::EKind::Other;
    }
}
} // namespace

void ReadKitMeshMaterial(const platform::anim::CAnimMaterial& material, SMeshMaterialSource& source)
{
    source.name = material.name;
    CopyKitColour(material.ambientColor, source.ambient);
    CopyKitColour(material.diffuseColor, source.diffuse);
    CopyKitColour(material.emissiveColor, source.emissive);
    CopyKitColour(material.specularColor, source.specular);
    // The lists are emptied before they are refilled, so a record that was used before can be
    // passed again.
    source.stageTextureFiles.clear();
    for (const platform::anim::SAnimTextureStage& stage : material.stages) {
        // The empty entry keeps list positions equal to stage numbers: if stage 1 of three has no
        // file, stage 2 is still found at index 2.
        source.stageTextureFiles.push_back(stage.texture != nullptr ? stage.texture->filename : std::string());
    }
    source.attributeGroups.clear();
    for (const platform::anim::SAnimAttributeGroup& group : material.attributeGroups) {
        SMeshMaterialAttributeGroup& to = source.attributeGroups.emplace_back();
        to.name = group.name;
        for (const platform::anim::SAnimAttribute& attribute : group.attributes) {
            SMeshMaterialAttribute& into = to.attributes.emplace_back();
            into.name = attribute.name;
            into.kind = ToMeshAttributeKind(attribute.kind);
            into.values = attribute.values;
            // Carried over by itself, because empty enumItems cannot tell a missing table from one
            // without items.
            into.hasEnumTable = attribute.hasEnumTable;
            for (const platform::anim::SAnimEnumItem& item : attribute.enumItems) {
                into.enumItems.push_back(SMeshMaterialAttribute::SEnumItem{item.value, item.name});
            }
        }
    }
    source.subMaterials.clear();
    for (const platform::anim::CAnimMaterial* sub : material.subMaterials) {
        // The file reader refuses a null entry; a record made in code may hold one.
        if (sub != nullptr) {
            // The new entry's reference stays valid through the recursion, which grows only that
            // entry's own lists.
            ReadKitMeshMaterial(*sub, source.subMaterials.emplace_back());
        }
    }
}
