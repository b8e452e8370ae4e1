#pragma once

struct SMeshMaterialSource;

namespace platform::anim
{
class CAnimMaterial;
}

// The mesh material's record from an animation file's material: name,
// colours, the texture file of every stage (empty for a stage without one),
// the attribute groups (integers and enumerations; other kinds carry no
// material ID) and the sub-materials, each read the same way.
void ReadKitMeshMaterial(const platform::anim::CAnimMaterial& material, SMeshMaterialSource& source);
