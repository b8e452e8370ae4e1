#pragma once

#include "engine/Data/DataDefObject.h"
#include "engine/Data/PropertyBucket.h"

#include <cstdint>

class CSaveArchive;
class CCutSceneObject;

// One object of a cut-scene definition (XML element "CutSceneObject", type
// id 99, a child of "CutScene"): a bucket of named values. "Type" is kept as
// the integer value "Type" by its word ("Background" 0, "StaticModel" 1,
// "Character" 2, "Particles" 3, "TileDesign" 5, "Foreground" 6, without
// regard to case; another word keeps nothing, so the object stays a
// background); every other field is kept as text under its own name. The
// object reads "Image", "Model", "Effect", "Position", "Rotation", "Scale",
// "TileDesignName" and "TerrainTexture" as its type needs them.
//
// Threads: filled by one loading thread, then read only.
class CCutSceneObjectData : public CDataDefObject
{
public:
    static constexpr const char* TAG = "CutSceneObject";
    static constexpr int32_t TYPE_ID = 99;

    CCutSceneObjectData();
    ~CCutSceneObjectData() override;

    // After the base: the property bucket's record. 1 when read whole.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "InternalName" names the object; 1 for every named field.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override;

    // The runtime object of the cut scene by the stored type, with its type
    // number and one reference for the caller. Null for a type that makes no
    // object (4, 7 and above) or when it cannot be allocated. A missing
    // vector reads as (0, 0, 0), a missing name as empty.
    CCutSceneObject* CreateObject() const;

    int32_t GetObjectType() const { return m_Values.GetIntValue("Type", 0); }
    const CPropertyBucket& GetValues() const { return m_Values; }

private:
    CPropertyBucket m_Values;
};
