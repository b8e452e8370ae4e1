#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>

class CAnimationHKBFileData;
class CAnimationLocator;
class IGFXEffectTechnique;
class IMesh;
class IScene;
class ISkeleton;
class CBoundingBox;
class CMeshMaterial;
struct GFXColorValue;

// The model side of a model batch (id 99, 'c'), reached through
// QueryInterface on the batch; the counting is the batch's own. What the
// batch draws (one static model from an animation file), how it is lit,
// and the model's parts for its owner.
class IModelBatch : public ICoreUnknown
{
public:
    // Holds model with a reference (null allowed), the old one released.
    // Given before Initialize: the batch's layouts and buffers are made once,
    // for the model it holds when its effect has loaded.
    virtual void SetModel(CAnimationHKBFileData* model) = 0;
    // Loaded by the next Initialize when no model was given.
    virtual void SetHKBFileName(const char* name) = 0;
    virtual void SetEffectFileName(const char* name) = 0;
    // Begins the technique with flags 0; E_INVALIDARG without one.
    virtual HRESULT BeginTechnique(IScene* scene, IGFXEffectTechnique* technique) = 0;
    virtual HRESULT EndTechnique(IScene* scene, IGFXEffectTechnique* technique) = 0;
    // The direction the light travels, stored as (x, y, z, 1).
    virtual void SetLightDir(const float direction[3]) = 0;
    virtual void SetLightDir(float x, float y, float z) = 0;
    virtual void SetLightAmbient(const float colour[4]) = 0;
    virtual void SetLightAmbient(const GFXColorValue& colour) = 0;
    virtual void SetLightAmbient(float r, float g, float b, float a) = 0;
    virtual void SetLightDiffuse(const float colour[4]) = 0;
    virtual void SetLightDiffuse(const GFXColorValue& colour) = 0;
    virtual void SetLightDiffuse(float r, float g, float b, float a) = 0;
    virtual void SetRimLightDir0(const float direction[3]) = 0;
    virtual void SetRimLightDir1(const float direction[3]) = 0;
    virtual void SetRimLightDiffuse0(const float colour[4]) = 0;
    virtual void SetRimLightDiffuse0(const GFXColorValue& colour) = 0;
    virtual void SetRimLightDiffuse0(float r, float g, float b, float a) = 0;
    virtual void SetRimLightDiffuse1(const float colour[4]) = 0;
    virtual void SetRimLightDiffuse1(const GFXColorValue& colour) = 0;
    virtual void SetRimLightDiffuse1(float r, float g, float b, float a) = 0;
    // 1 once the effect, every input layout and the method's buffers have
    // loaded; 0 before.
    virtual int32_t IsReady() const = 0;
    // Only sections whose material has this id are drawn; -1 draws all.
    virtual void SetMaterialFilter(int32_t materialId) = 0;
    // 1 when a section's material has the id.
    virtual int32_t HasMaterialId(int32_t materialId) const = 0;
    // The model's parts: 0 or null without a model, null out of range; the
    // getters hand out a reference for the caller.
    virtual uint32_t GetMeshCount() const = 0;
    virtual IMesh* GetMesh(uint32_t index) const = 0;
    virtual uint32_t GetSkeletonCount() const = 0;
    virtual ISkeleton* GetSkeleton(uint32_t index) const = 0;
    virtual CAnimationLocator* FindLocatorByName(const char* name) const = 0;
    // The box around every section of every mesh.
    virtual void CalculateBoundingBox() = 0;
    // Borrowed: the batch owns it.
    virtual CBoundingBox* GetBoundingBox() = 0;
    // Sets the light parameters of the effect from the stored values.
    virtual void ApplyLighting(IScene* scene) = 0;
};
