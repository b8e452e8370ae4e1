#pragma once

#include "engine/Batching/ModelBatch.h"
#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"
#include "game/GameInterfaceIds.h"

#include <cstdint>
#include <memory>

class CCubeTextureWrapper;
class CTextureWrapper;
class IGFXEffectParameter;
class IGFXEffectTechnique;

// What the game's model batch adds for its owners (IID_ORVANE_MODEL_BATCH),
// reached through QueryInterface on the batch.
class IOrvaneModelBatch : public ICoreUnknown
{
public:
    // Ids 18 and above are ignored.
    virtual void SetMaterialColor(uint32_t materialId, const GFXColorValue& colour) = 0;
    // Reaches the effect at the next draw.
    virtual void SetFOWColor(const GFXColorValue& colour) = 0;
    // Held with a reference (null allowed), the old one released.
    virtual void SetTerrainTexture(CTextureWrapper* texture) = 0;
    // Recomputed from the scene's render pass by every BeginTechnique.
    virtual void SetOutlineMode(int32_t outline) = 0;
    // One copy of the model this frame: its world matrix (row vectors), its
    // alpha, its fog-of-war colour strength (0 clear .. 1 fogged), the world
    // position whose tile picks the transparency mask's cell, and the mask
    // filter. Refused while the batch is updated, before it has a scene or
    // before its effect is set up; past 32 copies the chain takes them.
    virtual void AddInstance(const GFXMatrix& world, float alpha, float fowStrength, const float position[3],
                             int32_t maskFilter) = 0;
    // The outline's values; a setter also sets its effect parameter at once
    // when the effect has it.
    virtual void SetOutlineColor(const GFXColorValue& colour) = 0;
    virtual GFXColorValue GetOutlineColor() const = 0;
    virtual void SetOutlineSize(float size) = 0;
    virtual float GetOutlineSize() const = 0;
    virtual void SetOutlineDistanceModifier(float modifier) = 0;
    virtual float GetOutlineDistanceModifier() const = 0;
    virtual void SetOutlineMaxSizeDistance(float distance) = 0;
    virtual float GetOutlineMaxSizeDistance() const = 0;

protected:
    ~IOrvaneModelBatch() override = default;
};

// One record of the instance stream (stream 1): the first three columns of
// the world matrix and of its inverse, alpha, fog-of-war strength, tile
// centre and the transparency mask's cell.
struct SOrvaneModelInstance
{
    float columns[3][4];
    float inverseColumns[3][4];
    float alpha;
    float fowStrength;
    float tileCentre[3];
    float maskCell;
};
static_assert(sizeof(SOrvaneModelInstance) == 120);

// The game's instanced model batch: every copy of one static model (the
// level-of-detail props of tile designs, the held item, unit markers) in
// one instanced draw a section, with what the game's models need beyond
// the engine's batch: a record an instance with alpha, fog-of-war strength,
// tile centre and mask cell; 18 material colours and the pass of each
// material (opaque colour, transparent, terrain blend, terrain only,
// scrolling mask, water); the terrain texture, the definitions' specular
// values and environment maps, distance fog and an outline pass (scene
// render pass 3). Sections are filtered by the scene's batch pass (its
// render layer): layer 0 draws all but the transparent (11) and scrolling
// mask (12) materials, layer 1 only 11, layer 2 only 12, unless
// SetModelBatchIgnoreRenderLayer is on.
//
// Shared through FindOrCreateModelBatch (SceneNodeUtil.h); a full batch
// chains another of its kind with the same model, effect, texture, colours,
// lights, id and priority.
//
// Threads: as CModelBatch: AddInstance where the scene's nodes draw, the
// hooks on the graphics thread. The setters store plain values; no lock.
class COrvaneModelBatch : public CModelBatch, public IOrvaneModelBatch
{
public:
    static constexpr uint32_t MATERIAL_COUNT = 18;

    // Fetches the mask texture and the 18 environment maps.
    COrvaneModelBatch();
    ~COrvaneModelBatch() override;

    // 3 gives IOrvaneModelBatch; the rest as the engine batch (99, 58, 70).
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CModelBatch::AddRef(); }
    int32_t Release() override { return CModelBatch::Release(); }
    int32_t GetRefCount() const override { return CModelBatch::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CModelBatch::SetKeepAlive(keepAlive); }

    // The mask bound again after a device reset. S_OK.
    HRESULT Restore() override;
    // The engine's set-up, then the game's parameters, outline technique,
    // water normal maps and the mask.
    HRESULT InitEffect() override;
    // Fog, view and the FOW colour, then the outline technique in render
    // pass 3, else the given one; E_FAIL without one.
    HRESULT BeginTechnique(IScene* scene, IGFXEffectTechnique* technique) override;
    HRESULT EndTechnique(IScene* scene, IGFXEffectTechnique* technique) override;
    // The definitions' world light direction while the scene has a camera,
    // else the batch's own; the ambient colour with the world tint.
    void ApplyLighting(IScene* scene) override;

    // IOrvaneModelBatch.
    void SetMaterialColor(uint32_t materialId, const GFXColorValue& colour) override;
    void SetFOWColor(const GFXColorValue& colour) override;
    void SetTerrainTexture(CTextureWrapper* texture) override;
    void SetOutlineMode(int32_t outline) override { m_OutlineMode = outline; }
    void AddInstance(const GFXMatrix& world, float alpha, float fowStrength, const float position[3],
                     int32_t maskFilter) override;
    void SetOutlineColor(const GFXColorValue& colour) override;
    GFXColorValue GetOutlineColor() const override { return m_OutlineColor; }
    void SetOutlineSize(float size) override;
    float GetOutlineSize() const override { return m_OutlineSize; }
    void SetOutlineDistanceModifier(float modifier) override;
    float GetOutlineDistanceModifier() const override { return m_OutlineDistanceModifier; }
    void SetOutlineMaxSizeDistance(float distance) override;
    float GetOutlineMaxSizeDistance() const override { return m_OutlineMaxSizeDistance; }

    // What the tools and tests read.
    GFXColorValue GetMaterialColor(uint32_t materialId) const;
    GFXColorValue GetFOWColor() const { return m_FOWColor; }
    // Borrowed; null without one.
    CTextureWrapper* GetTerrainTexture() const { return m_TerrainTexture.Get(); }
    IGFXEffectTechnique* GetOutlineTechnique() const { return m_OutlineTechnique.Get(); }
    int32_t IsOutlineMode() const { return m_OutlineMode; }
    // Null outside 0 .. count - 1.
    const SOrvaneModelInstance* GetInstance(uint32_t index) const;
    // The pass of the batch's technique a material draws with outside the
    // outline pass: 0 opaque colour, 1 transparent, 2 terrain blend, 3
    // terrain only, 4 scrolling mask, 5 water.
    static uint32_t ChooseMaterialPass(int32_t materialId);
    // Whether a section of the material draws in the render layer (the
    // switch off).
    static bool IsMaterialInLayer(int32_t materialId, int32_t layer);
    // Borrowed; null in shader instancing before the arrays are made.
    const float* GetCallFOWStrengths() const { return m_CallFOWStrengths.get(); }

protected:
    uint32_t GetInstanceElementCount() const override;
    const GFXInputElement* GetInstanceElements() const override;
    // All 32 records into the instance buffer; without the buffer the batch
    // is emptied.
    int32_t UpdateInstanceBuffer() override;
    // The matrix columns, alphas and FOW strengths of the window starting
    // at first.
    void FillInstanceArrays(uint32_t first) override;
    void SetInstanceArrays(uint32_t count) override;
    void ResetInstanceData() override;
    void AllocateShaderArrays() override;
    CSceneNodeBatch* CreateOverflowBatch() override;
    HRESULT BeginSection(IScene* scene, IGFXEffectTechnique* technique, const CMeshMaterial* material) override;
    HRESULT EndSection(IScene* scene, IGFXEffectTechnique* technique, const CMeshMaterial* material) override;

private:
    // The effect's parameters the game sets, null where it has none.
    enum EParameter
    {
        P_MATERIAL_COLOR,
        P_TERRAIN,
        P_TRANSPARENCY_MAP,
        P_FOG_COLOR,
        P_FOG_NEAR_PLANE,
        P_FOG_FAR_PLANE,
        P_FOG_MAX_INTERPOLATION,
        P_OUTLINE_COLOR,
        P_OUTLINE_SIZE,
        P_OUTLINE_DISTANCE_MODIFIER,
        P_OUTLINE_MAX_SIZE_DISTANCE,
        P_SPECULAR_INTENSITY,
        P_SPECULAR_EXPONENT,
        P_ENVIRONMENT_MAP,
        P_INSTANCE_FOW_STRENGTH,
        P_VIEW,
        P_NEAR_PLANE,
        P_FAR_PLANE,
        P_FOW_COLOR,
        P_ELAPSED_SECONDS,
        P_WATER_NORMAL_MAP_0,
        P_WATER_NORMAL_MAP_1,
        P_LIGHT_DIR,
        P_LIGHT_AMBIENT,
        P_RIM_LIGHT_DIR_0,
        P_RIM_LIGHT_DIR_1,
        P_COUNT
    };

    IGFXEffectParameter* Parameter(EParameter which) const { return m_Parameters[which].Get(); }
    void BindTransparencyMask();
    void BindWaterNormalMaps();
    void ReleaseParameters();
    // The technique a draw of this pass runs: the outline one in outline
    // mode, else the one given.
    IGFXEffectTechnique* ActiveTechnique(IGFXEffectTechnique* technique) const;

    SmartPtr<IGFXEffectTechnique> m_OutlineTechnique;
    SmartPtr<IGFXEffectParameter> m_Parameters[P_COUNT];
    GFXColorValue m_MaterialColors[MATERIAL_COUNT];
    SmartPtr<CTextureWrapper> m_TerrainTexture;
    SmartPtr<CTextureWrapper> m_MaskTexture;
    SmartPtr<CTextureWrapper> m_WaterNormalMaps[2];
    GFXColorValue m_OutlineColor{0.1f, 0.1f, 0.1f, 1.0f};
    float m_OutlineSize = 0.25f;
    float m_OutlineDistanceModifier = 2.5f;
    float m_OutlineMaxSizeDistance = 5000.0f;
    std::unique_ptr<float[]> m_CallFOWStrengths;
    uint32_t m_CallArraySize = 0;
    GFXColorValue m_FOWColor{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t m_FOWColorChanged = 1;
    SmartPtr<CCubeTextureWrapper> m_EnvironmentMaps[MATERIAL_COUNT];
    SOrvaneModelInstance m_Instances[BATCH_CAPACITY] = {};
    int32_t m_OutlineMode = 0;
};

// A new batch drawing with the effect, its terrain texture (may be null),
// colourCount material colours (at most 18 used; null keeps them white and
// the FOW colour (0, 0, 0, 1)) and the FOW colour; one reference for the
// caller, null when out of memory.
COrvaneModelBatch* CreateOrvaneModelBatch(const char* effectFileName, CTextureWrapper* terrainTexture,
                                          const GFXColorValue* colours, uint32_t colourCount,
                                          const GFXColorValue& fowColour);

// On: every section draws in every render layer. The views' draw nodes set
// it around their outline draw of the scene, the shadow decals around their
// render of a model. Process-wide; the graphics thread.
void SetModelBatchIgnoreRenderLayer(int32_t ignore);
int32_t GetModelBatchIgnoreRenderLayer();
