#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDecalGraphic;
class CEffectWrapper;
class CTextureWrapper;
class IRenderContext;
struct SDecalEffectHandles;

// The decals queued for one texture in a frame.
struct SDecalBatch
{
    std::string textureName;   // as the decals give it (lower-case)
    SmartPtr<CTextureWrapper> texture;
    std::vector<CDecalGraphic*> decals;   // one reference each, in order of addition
    uint32_t drawn = 0;                   // decals the last RenderDecalBatches drew of it
};

// Draws the decals (DecalGraphic.h) texture by texture after the scene has
// queued them: one batch per decal texture, the decal effect
// ".\Gfx\fx\fxo\decal.fxo" and the fog-of-war transparency mask
// "gfx/Tile_Trans_Mask.png". During a frame each visible decal's Render
// adds it to its batch; each view's draw node then has every batch drawn:
// its texture bound once, each decal's parameters set (matrices, colour,
// tile centre, mask cell, fog-of-war alpha), its technique chosen and its
// own grid drawn.
//
// There is one, behind the functions below; the map views make it when
// they open and it lives on for the process.
//
// Threads: where the scene is drawn (the graphics thread when one runs),
// the world's ClearDecalBatches too (a draw task between games). No lock:
// adding, drawing and clearing come in sequence from the same drawing.
class CDecalGraphicBatchManager : public CCoreRefCount
{
public:
    // Loads the mask texture.
    CDecalGraphicBatchManager();
    ~CDecalGraphicBatchManager() override;
    CDecalGraphicBatchManager(const CDecalGraphicBatchManager&) = delete;
    CDecalGraphicBatchManager& operator=(const CDecalGraphicBatchManager&) = delete;

    // S_OK, or E_FAIL without the resource manager.
    HRESULT LoadDecalEffect();
    // The batch of the texture, made on a miss; -1 for a null or empty name
    // or a texture that cannot be had. Names compare byte for byte.
    int32_t FindOrAddBatch(const char* textureName);
    // The batch a decal looked up as index, while it still holds the
    // decal's texture; else (DECAL_BATCH_UNRESOLVED, or a batch emptied by
    // the clear between games, or another texture's) the texture's batch
    // found or made again. -1 stays -1 (a texture that could not be had).
    int32_t ResolveBatch(int32_t index, const char* textureName);
    // Queues the decal (one reference) in batch index; index -1 queues
    // nothing. With reload the batch's texture is fetched again by name.
    // S_OK, or E_FAIL for a null decal.
    HRESULT AddDecal(CDecalGraphic* decal, int32_t batchIndex, int32_t reload, const char* textureName);
    // Draws every batch: cloth-map decals only in the cloth-map pass, the
    // others only outside it, decals of LOD level -1 in both. With the
    // consume switch on, every queued decal is then released and the lists
    // emptied. E_FAIL while the effect or a technique is missing; the
    // queued decals are let go of all the same (with the switch on), so the
    // lists never grow over frames that cannot draw.
    HRESULT RenderDecalBatches(IRenderContext* context, int32_t clothMapPass);
    // Empties every list and lets go of every batch.
    void ClearDecalBatches();
    // Binds the mask again (a device reset made the effect anew): the
    // parameter's result, S_OK without the parameter or the mask.
    HRESULT RebindDecalTransparencyMask();

    size_t GetBatchCount() const { return m_Batches.size(); }
    // Null outside 0 .. count - 1.
    const SDecalBatch* GetBatch(int32_t index) const;
    // The pulse brightness the batches draw with: 1 without a pulse.
    static float ChoosePulseBrightness();

private:
    // The queued decals released and the lists emptied, when consuming.
    void ConsumeQueuedDecals();

    SmartPtr<CEffectWrapper> m_Effect;
    SmartPtr<CTextureWrapper> m_MaskTexture;
    bool m_ParametersFetched = false;
    std::unique_ptr<SDecalEffectHandles> m_Handles;
    std::vector<SDecalBatch> m_Batches;
};

// The one manager's functions.
//
// E_FAIL when there is one already; else it is made and the effect's load
// result returned.
HRESULT InitializeDecalGraphicBatchManager();
// Borrowed; null before InitializeDecalGraphicBatchManager.
CDecalGraphicBatchManager* GetDecalGraphicBatchManager();
// E_FAIL without the manager; else S_OK.
HRESULT ClearDecalBatches();
// S_OK without the manager; else its result.
HRESULT RebindDecalTransparencyMask();
// E_FAIL without the manager; else its result.
HRESULT RenderDecalBatches(IRenderContext* context, int32_t clothMapPass);
// Whether drawing consumes the queued decals: on at start. Turned off while
// a window texture that shows the 3D scene is drawn, so the decals queued
// for the frame survive that extra drawing.
void SetDecalBatchConsume(bool consume);
bool GetDecalBatchConsume();
// Drops the manager: for tests and the program's end.
void ReleaseDecalGraphicBatchManager();
