#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/Defs/DefValueTypes.h"

#include <cstdint>
#include <string>

class CSceneNode;

// A particle effect fixed to a bone or attachment point of a model (XML
// element "EffectAttachment", type id 165), a child of item models and unit
// types: where on the model, which effect, its offset, scale, rotation and
// the scene level of detail that switches it. An attachment without an
// effect name makes no effect. "DetailedViewOnly" marks an effect meant only
// for detailed views of the unit; which views leave it out is their call.
//
// Threads: filled by one loading thread, then read only (the sovereign
// creator's effect section edits position and rotation on the game thread).
class CEffectAttachment : public CDataDefObject
{
public:
    static constexpr const char* TAG = "EffectAttachment";
    static constexpr int32_t TYPE_ID = 165;
    // Images before this version hold no detailed-view-only word.
    static constexpr int32_t VERSION_DETAILED_VIEW_ONLY = 78;
    static constexpr float DEGREES_TO_RADIANS = 0.017453292f;

    CEffectAttachment() = default;
    ~CEffectAttachment() override;

    // The base record, the attachment point and effect name, position x, y,
    // z, scale, rotation x, y, z, LOD level and (version 78 on) the
    // detailed-view-only word. 1 when read whole; 0 for a null archive or a
    // record cut short, and then no field changes.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // Any letter case. Every key answers 1, an unknown one changing nothing:
    // effect files carry keys of their own beside these.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    const std::string& GetAttachmentPoint() const { return m_AttachmentPoint; }
    const std::string& GetEffectName() const { return m_EffectName; }
    bool HasEffect() const { return !m_EffectName.empty(); }
    void SetEffectPosition(const SDefVector3& position) { m_EffectPosition = position; }
    const SDefVector3& GetEffectPosition() const { return m_EffectPosition; }
    float GetEffectScale() const { return m_EffectScale; }
    // Radians about x, y and z.
    void SetEffectRotation(const SDefVector3& rotation) { m_EffectRotation = rotation; }
    const SDefVector3& GetEffectRotation() const { return m_EffectRotation; }
    int32_t GetEffectLODLevel() const { return m_EffectLODLevel; }
    int32_t GetDetailedViewOnly() const { return m_DetailedViewOnly; }

    // The effect hung on a model through the scene sink: a particle node of
    // the effect at the effect scale, named after the attachment point (the
    // scene hangs it at the bone or attachment point of that name), placed
    // at the position and rotation relative to the model, under model (the
    // scene's root for null). One reference for the caller, given back
    // through the sink's ReleaseNode. Null without an effect name or when
    // the scene makes no node.
    CSceneNode* CreateEffectNode(CSceneNode* model) const;

private:
    std::string m_AttachmentPoint;
    std::string m_EffectName;
    SDefVector3 m_EffectPosition;
    float m_EffectScale = 1.0f;
    SDefVector3 m_EffectRotation;   // radians
    int32_t m_EffectLODLevel = -1;
    int32_t m_DetailedViewOnly = 1;
};
