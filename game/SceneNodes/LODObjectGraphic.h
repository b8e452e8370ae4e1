#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/FOWColorFadeNode.h"
#include "game/SceneNodes/FOWTransparencyFadeNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

class CTextureWrapper;
class IRenderContext;
class IScene;
class ISceneNodeBatch;

// The interface id a level-of-detail object answers with its
// ILODObjectGraphic face.
constexpr uint32_t IID_LOD_OBJECT_GRAPHIC = 25;

// What the owner of a level-of-detail object sets: the batch key (model,
// effect, the 18 material values, the four lights, the texture), the level
// it follows and the mask filter. A change of the key looks the batch up
// again at the next update.
class ILODObjectGraphic : public ICoreUnknown
{
public:
    virtual void SetLODObjectLevel(int32_t level) = 0;
    virtual int32_t GetLODObjectLevel() const = 0;
    // Null is taken as empty.
    virtual void SetLODObjectModelName(const char* name) = 0;
    virtual void SetLODObjectEffectName(const char* name) = 0;
    // count four-float values (at most 18 are copied); nothing for null or
    // 0.
    virtual void SetLODObjectParameters(const float* values, uint32_t count) = 0;
    // Four floats each: the ambient and diffuse lights, the two rim lights.
    // Null keeps a value.
    virtual void SetLODObjectColors1(const float first[4], const float second[4]) = 0;
    virtual void SetLODObjectColors2(const float third[4], const float fourth[4]) = 0;
    // Held with a reference (null allowed), the old one released.
    virtual void SetLODObjectTexture(CTextureWrapper* texture) = 0;
    // Handed to the batch with every instance.
    virtual void SetLODObjectMaskFilter(int32_t filter) = 0;

protected:
    ~ILODObjectGraphic() override = default;
};

// One static model drawn as an instance of a shared game model batch
// (OrvaneModelBatch.h, batch id 12, sort key 16): objects with equal keys
// share one batch. Its alpha is the scene's level-of-detail value of its
// level times its opacity (1 - fog-of-war transparency); its fog-of-war
// colour strength is its colour fade's value. In the editor game type it
// is drawn whatever the level's value. Drawn deferred; its bounds are the
// model's.
//
// Made by CreateLODObjectGraphic. Counted from 0; the batch and the texture
// are held with one reference each, the scene borrowed. Threads: set up
// and updated on the thread that owns the scene, rendered where the scene
// is drawn.
class CLODObjectGraphic : public CSceneNode,
                          public ILODObjectGraphic,
                          public CFOWColorFadeNode,
                          public CFOWTransparencyFadeNode
{
public:
    static constexpr uint32_t PARAMETER_COUNT = 18;

    CLODObjectGraphic();
    ~CLODObjectGraphic() override;

    // 25 gives ILODObjectGraphic, 43 and 44 the fades; the rest as the
    // scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // Looks the batch up again when the key changed ("LODObjectGraphic
    // FAILED to get new model batch" when none can be had), then advances
    // the fades. S_OK.
    HRESULT Update(float seconds) override;
    // Adds this frame's instance to the batch. S_OK.
    HRESULT Render(IRenderContext* context) override;
    // The batch and the texture.
    void ReleaseResources() override;
    // Keeps the scene and looks the batch up at once. S_OK unless the
    // node's own initialisation fails.
    HRESULT Initialize(IRenderContext* context) override;

    // ILODObjectGraphic.
    void SetLODObjectLevel(int32_t level) override { m_LODLevel = level; }
    int32_t GetLODObjectLevel() const override { return m_LODLevel; }
    void SetLODObjectModelName(const char* name) override;
    void SetLODObjectEffectName(const char* name) override;
    void SetLODObjectParameters(const float* values, uint32_t count) override;
    void SetLODObjectColors1(const float first[4], const float second[4]) override;
    void SetLODObjectColors2(const float third[4], const float fourth[4]) override;
    void SetLODObjectTexture(CTextureWrapper* texture) override;
    void SetLODObjectMaskFilter(int32_t filter) override { m_MaskFilter = filter; }

    // What the tools and tests read. Borrowed; null without a batch.
    ISceneNodeBatch* GetModelBatch() const { return m_Batch.Get(); }
    const float* GetLODObjectParameter(uint32_t index) const;
    bool IsRebuildPending() const { return m_RebuildPending; }
    // The alpha Render hands the batch for a level value.
    float ChooseInstanceAlpha(float lodValue) const;

private:
    void LookUpBatch();

    SmartPtr<ISceneNodeBatch> m_Batch;
    std::string m_ModelName;
    std::string m_EffectName;
    int32_t m_LODLevel = -1;
    float m_Parameters[PARAMETER_COUNT][4] = {};
    float m_Colors[4][4] = {{1.0f, 1.0f, 1.0f, 1.0f},
                            {1.0f, 1.0f, 1.0f, 1.0f},
                            {1.0f, 1.0f, 1.0f, 1.0f},
                            {1.0f, 1.0f, 1.0f, 1.0f}};
    bool m_RebuildPending = true;
    SmartPtr<CTextureWrapper> m_Texture;
    IScene* m_Scene = nullptr;   // borrowed: the scene outlives its nodes
    int32_t m_MaskFilter = 0;
};

// A level-of-detail object of the model and effect in the scene: colours
// holds colourCount four-float material values, texture may be null, the
// four lights are four floats each; initialised and registered
// (engine/SceneNodeRegistry.h). With one reference for the caller, or null:
// "WARNING: CreateLODObjectGraphic - invalid parameters" for a null scene or
// a null or empty name, "WARNING: Failed to create LOD Object - out of
// memory", "WARNING: Failed to create LOD Object: <model>" when Initialize
// fails.
CLODObjectGraphic* CreateLODObjectGraphic(IScene* scene, const char* modelName, const char* effectName,
                                          const float* colours, uint32_t colourCount, CTextureWrapper* texture,
                                          int32_t lodIndex, const float ambient[4], const float diffuse[4],
                                          const float rimLight0[4], const float rimLight1[4], int32_t maskFilter);
