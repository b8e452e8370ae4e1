/*
 * Stands in for a graphics device in tests by keeping state in maps and a history of accepted sets
 * in public vectors. A set passes its checks first, then goes into both the history and the map,
 * and a read answers from the map alone. Tests steer it through two public result codes, preset
 * values that bypass the history, and vectors they may clear between steps. Operations outside
 * render states, stage states and transforms do nothing but answer with a fixed result.
 */
#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/IRendererSettings.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

// A renderer double for tests of code above the renderer: it keeps render
// states, texture-stage states and transforms as a device would, records
// every set in order, and can be told to fail reads or writes. Every other
// device operation answers E_NOTIMPL. Settings given to it are owned by it,
// so the forwarding operations of IRenderer run as in the real renderer.
class CRecordingRenderer : public CCoreUnknownImpl<IRenderer>
{
public:
    // One accepted SetRenderState call. Its position in m_StateSets gives its order among the
    // render-state sets.
    struct SStateSet
    {
        uint32_t state = 0;
        uint32_t value = 0;
    };
    // One accepted SetTextureStageState call. The stage is stored with the type because the same
    // type can be set on several stages.
    struct SStageSet
    {
        uint32_t stage = 0;
        uint32_t type = 0;
        uint32_t value = 0;
    };
    // One accepted SetTransform call. The matrix is held by value, so the entry keeps what was
    // passed even if the caller changes its own matrix afterwards.
    struct STransformSet
    {
        uint32_t type = 0;
        GFXMatrix matrix;
    };

    // Done in the constructor, so it is in force before anyone can be given the object's address.
    // Tests declare the renderer by value, which means its scope ends its life and not a reference
    // count.
    CRecordingRenderer() { SetKeepAlive(1); }

    // The caller gives up ownership at the call. A test that wants to look at the settings later
    // must take a raw pointer before it moves them in.
    void InstallSettings(std::unique_ptr<IRendererSettings> settings) { m_Settings = std::move(settings); }

    // No interface is ever found. The out pointer is cleared so that a caller who ignores the
    // result sees null and not a stale pointer, and a null out is accepted.
    bool QueryInterface(uint32_t, void** out) override
    {
        if (out != nullptr) {
            *out = nullptr;
        }
        return false;
    }
    // Nothing needs initializing: states and transforms can be set and read as soon as the object
    // exists.
    HRESULT InitializeDevice(bool) override { return E_NOTIMPL; }

    HRESULT SetRenderState(uint32_t state, uint32_t value) override
    {
        // Tested before anything is stored, so a refused set leaves both the history and the
        // current value as they were.
        if (FAILED(m_SetResult)) {
            return m_SetResult;
        }
        // A set is recorded even if the value equals the current one. This is what lets a test
        // tell a skipped redundant set from one that was sent.
        m_StateSets.push_back(SStateSet{state, value});
        m_States[state] = value;
        return S_OK;
    }
    // A state that was never set or preset reads as 0, because the map's operator[] inserts a zero
    // entry. Reads leave no trace in the history.
    HRESULT GetRenderState(uint32_t state, uint32_t* value) override
    {
        // On a failure the caller's value is not written.
        if (FAILED(m_GetResult)) {
            return m_GetResult;
        }
        *value = m_States[state];
        return S_OK;
    }
    HRESULT SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override
    {
        // Shares m_SetResult with the render states and transforms, so one assignment makes all
        // three kinds of set fail.
        if (FAILED(m_SetResult)) {
            return m_SetResult;
        }
        m_StageSets.push_back(SStageSet{stage, type, value});
        m_StageStates[{stage, type}] = value;
        return S_OK;
    }
    // Does not look at m_GetResult, so it succeeds even while render-state reads are made to fail.
    // A pair that was never set reads as 0.
    HRESULT GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) override
    {
        *value = m_StageStates[{stage, type}];
        return S_OK;
    }
    HRESULT SetTransform(uint32_t type, const GFXMatrix& matrix) override
    {
        // The range is tested before m_SetResult, so a type above GFXTS_PROJECTION gets
        // E_INVALIDARG even when another failure is configured. GFXTS_PROJECTION itself is
        // accepted.
        if (type > GFXTS_PROJECTION) {
            return E_INVALIDARG;
        }
        if (FAILED(m_SetResult)) {
            return m_SetResult;
        }
        m_TransformSets.push_back(STransformSet{type, matrix});
        m_Transforms[type] = matrix;
        return S_OK;
    }
    HRESULT GetTransform(uint32_t type, GFXMatrix* matrix) override
    {
        // Uses the same limit as SetTransform, which keeps a read from inserting an entry for a
        // type that could not be set. For a valid type never set, the map supplies a
        // default-constructed matrix. m_GetResult plays no part here.
        if (type > GFXTS_PROJECTION) {
            return E_INVALIDARG;
        }
        *matrix = m_Transforms[type];
        return S_OK;
    }

    // Device state as a test sets it up, without recording a set.
    void PresetRenderState(uint32_t state, uint32_t value) { m_States[state] = value; }
    // Reads the same map that SetRenderState writes, so it gives the latest value whether that
    // came from a preset or a real set. It goes around m_GetResult and therefore works while reads
    // are failing.
    uint32_t GetPresetRenderState(uint32_t state) { return m_States[state]; }

    // The three histories are separate, so the order of a render-state set relative to a stage or
    // transform set is not kept. Clearing one starts a fresh observation and leaves the current
    // values alone.
    std::vector<SStateSet> m_StateSets;
    std::vector<SStageSet> m_StageSets;
    std::vector<STransformSet> m_TransformSets;
    // Tested with FAILED, so a success code other than S_OK has no effect and the call still
    // returns S_OK.
    HRESULT m_SetResult = S_OK;   // a failure makes every set fail with it
    HRESULT m_GetResult = S_OK;   // the same for render-state reads

    // The rest of the device answers E_NOTIMPL.
public:
    HRESULT Clear(float, float, float, float, float, uint32_t, bool, bool, bool) override
    {
        return E_NOTIMPL;
    }
    HRESULT SetSamplerState(uint32_t, uint32_t, uint32_t) override { return E_NOTIMPL; }
    // Like the other refused getters, this leaves the caller's output unwritten, so the result
    // must be checked before the value is read.
    HRESULT GetSamplerState(uint32_t, uint32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT SetTexture(uint32_t, IGFXTexture*) override { return E_NOTIMPL; }
    // Because a reset does nothing, the kept states and the histories survive it.
    HRESULT ResetDevice() override { return E_NOTIMPL; }
    HRESULT BeginScene() override { return E_NOTIMPL; }
    HRESULT EndScene() override { return E_NOTIMPL; }
    HRESULT Present(const GFXRect*, const GFXRect*, platform::SWindow*, const void*) override
    {
        return E_NOTIMPL;
    }
    HRESULT SetDialogBoxMode(bool) override { return E_NOTIMPL; }
    HRESULT SetViewport(const GFXViewport&) override { return E_NOTIMPL; }
    HRESULT GetViewport(GFXViewport*) override { return E_NOTIMPL; }
    HRESULT SetLight(uint32_t, const GFXLight*) override { return E_NOTIMPL; }
    HRESULT GetLight(uint32_t, GFXLight*) override { return E_NOTIMPL; }
    HRESULT EnableLight(uint32_t, bool) override { return E_NOTIMPL; }
    HRESULT GetPresentParameters(GFXPresentParameters*) override { return E_NOTIMPL; }
    HRESULT ResetDeviceWithParameters(const GFXPresentParameters&) override { return E_NOTIMPL; }
    HRESULT CheckDeviceFormat(uint32_t, uint32_t, uint32_t) override { return E_NOTIMPL; }
    HRESULT CreateInputLayout(IGFXInputLayout**, const GFXInputElement*, int32_t) override
    {
        return E_NOTIMPL;
    }
    // The out pointer is not cleared on refusal. Code under test that creates resources through
    // this class should start from a null pointer and check the result.
    HRESULT CreateVertexBuffer(IGFXBuffer**, uint32_t, uint32_t, uint32_t) override { return E_NOTIMPL; }
    HRESULT CreateIndexBuffer(IGFXBuffer**, uint32_t, bool, uint32_t, uint32_t) override { return E_NOTIMPL; }
    HRESULT CreateEffectFromFile(IGFXEffect**, const char*, IGFXEffectInclude*, uint32_t) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateTexture(IGFXTexture**, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateVolumeTexture(IGFXTexture**, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                uint32_t) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateCubeTexture(IGFXTexture**, uint32_t, uint32_t, uint32_t, uint32_t) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateTextureFromFile(IGFXTexture**, const char*, int32_t, uint32_t, GFXImageInfo*,
                                  uint32_t) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateTextureFromResource(IGFXTexture**, const void*, const char*, int32_t, uint32_t,
                                      GFXImageInfo*, uint32_t) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateTextureFromFileInMemory(IGFXTexture**, const void*, uint32_t, int32_t, uint32_t,
                                          GFXImageInfo*, uint32_t) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateRenderTarget(IGFXSurface**, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, bool) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateRenderToSurface(IGFXRenderToSurface**, uint32_t, uint32_t, uint32_t, bool,
                                  uint32_t) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateOffscreenPlainSurface(IGFXSurface**, uint32_t, uint32_t, uint32_t, uint32_t) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateDepthStencilSurface(IGFXSurface**, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                      bool) override
    {
        return E_NOTIMPL;
    }
    HRESULT SetDepthStencilSurface(IGFXSurface*) override { return E_NOTIMPL; }
    HRESULT GetDepthStencilSurface(IGFXSurface**) override { return E_NOTIMPL; }
    HRESULT LoadSurfaceFromFile(IGFXSurface*, const char*, GFXImageInfo*) override { return E_NOTIMPL; }
    HRESULT LoadSurfaceFromFileInMemory(IGFXSurface*, const void*, uint32_t, GFXImageInfo*) override
    {
        return E_NOTIMPL;
    }
    HRESULT LoadSurfaceFromSurface(IGFXSurface*, const GFXRect*, IGFXSurface*, const GFXRect*,
                                   uint32_t) override
    {
        return E_NOTIMPL;
    }
    HRESULT SetCursorProperties(IGFXSurface*, uint32_t, uint32_t) override { return E_NOTIMPL; }
    HRESULT SetCursorPosition(int32_t, int32_t, uint32_t) override { return E_NOTIMPL; }
    HRESULT ShowCursor(bool) override { return E_NOTIMPL; }
    HRESULT StretchRect(IGFXSurface*, const GFXRect*, IGFXSurface*, const GFXRect*, uint32_t) override
    {
        return E_NOTIMPL;
    }
    HRESULT FilterTexture(IGFXTexture*, uint32_t, uint32_t) override { return E_NOTIMPL; }
    HRESULT FillTexture(IGFXTexture*, const GFXTextureFill&) override { return E_NOTIMPL; }
    HRESULT FillTextureWithFunction(IGFXTexture*, const char*, const char*) override { return E_NOTIMPL; }
    HRESULT GetImageInfoFromFile(const char*, GFXImageInfo*) override { return E_NOTIMPL; }
    HRESULT GetImageInfoFromFileInMemory(const void*, uint32_t, GFXImageInfo*) override { return E_NOTIMPL; }
    HRESULT SetRenderTarget(uint32_t, IGFXSurface*) override { return E_NOTIMPL; }
    HRESULT GetRenderTarget(uint32_t, IGFXSurface**) override { return E_NOTIMPL; }
    HRESULT GetBackBuffer(IGFXSurface**, uint32_t, uint32_t) override { return E_NOTIMPL; }
    HRESULT SaveSurfaceToFile(const char*, IGFXSurface*, uint32_t) override { return E_NOTIMPL; }
    HRESULT SaveTextureToFile(const char*, IGFXTexture*, uint32_t) override { return E_NOTIMPL; }
    HRESULT SetGammaRamp(uint32_t, uint32_t, const GFXGammaRamp&) override { return E_NOTIMPL; }
    // Refused without touching m_States, so an ambient colour set this way does not show up as a
    // render state.
    HRESULT SetAmbientColor(uint32_t) override { return E_NOTIMPL; }
    HRESULT SetPrimitiveTopology(uint32_t) override { return E_NOTIMPL; }
    // This getter has no HRESULT with which to refuse, so it gives a fixed value.
    // SetPrimitiveTopology cannot change it.
    uint32_t GetPrimitiveTopology() const override { return 4; }
    HRESULT SetInputLayout(IGFXInputLayout*) override { return E_NOTIMPL; }
    HRESULT SetVertexBuffer(uint32_t, IGFXBuffer*, uint32_t, uint32_t) override { return E_NOTIMPL; }
    HRESULT SetIndexBuffer(IGFXBuffer*) override { return E_NOTIMPL; }
    // Draw calls are neither counted nor recorded, so a test can check the state set up around a
    // draw but not the draw itself.
    HRESULT Draw(uint32_t, uint32_t) override { return E_NOTIMPL; }
    HRESULT DrawIndexed(int32_t, uint32_t, uint32_t, uint32_t) override { return E_NOTIMPL; }
    HRESULT DrawMeshSubset(IGFXMesh*, uint32_t) override { return E_NOTIMPL; }
    // The two vectors are left exactly as the caller passed them; they are not emptied.
    HRESULT LoadMeshFromX(const char*, uint32_t, std::vector<uint32_t>*, std::vector<GFXMeshMaterial>*,
                          IGFXMesh**) override
    {
        return E_NOTIMPL;
    }
    HRESULT LoadMeshHierarchyFromX(const char*, uint32_t, IGFXAllocateHierarchy*, IGFXTransformFrame**,
                                   IGFXAnimationController**) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateMesh(uint32_t, uint32_t, uint32_t, const GFXInputElement*, IGFXMesh**) override
    {
        return E_NOTIMPL;
    }
    HRESULT CloneMesh(uint32_t, const GFXInputElement*, int32_t, IGFXMesh*, IGFXMesh**) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateAnimationController(uint32_t, uint32_t, uint32_t, uint32_t,
                                      IGFXAnimationController**) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateKeyFramedAnimationSet(const char*, double, uint32_t, uint32_t, uint32_t,
                                        const GFXKeyCallback*, IGFXAnimationSet**) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateSkinInfo(uint32_t, uint32_t, const GFXInputElement*, IGFXSkinInfo**) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateAllocateHierarchy(IGFXAllocateHierarchy**) override { return E_NOTIMPL; }
    HRESULT CreateTransformFrame(IGFXTransformFrame**) override { return E_NOTIMPL; }
    HRESULT CreateMeshContainer(IGFXMeshContainer**) override { return E_NOTIMPL; }
    // The hit flag is not written either, so a caller must not take its old content for a miss.
    HRESULT IntersectMesh(IGFXMesh*, const GFXVector3*, const GFXVector3*, bool*, uint32_t*, float*, float*,
                          float*, IGFXMeshBuffer**, uint32_t*) override
    {
        return E_NOTIMPL;
    }
    HRESULT IntersectMeshSubset(IGFXMesh*, uint32_t, const GFXVector3*, const GFXVector3*, bool*, uint32_t*,
                                float*, float*, float*, IGFXMeshBuffer**, uint32_t*) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateTextMesh(const char*, const char*, float, float, IGFXMesh**, IGFXMeshBuffer**) override
    {
        return E_NOTIMPL;
    }
    HRESULT SetStreamSourceFrequency(uint32_t, uint32_t) override { return E_NOTIMPL; }
    HRESULT GetStreamSourceFrequency(uint32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT DrawIndexedInstanced(uint32_t, uint32_t, uint32_t, int32_t, uint32_t) override
    {
        return E_NOTIMPL;
    }
    HRESULT DrawInstanced(uint32_t, uint32_t, uint32_t, uint32_t) override { return E_NOTIMPL; }
    HRESULT GetDeviceCaps(GFXCaps*) override { return E_NOTIMPL; }
    HRESULT EvictManagedResources() override { return E_NOTIMPL; }

private:
    // The current value of each state, apart from the history: presets change this map and add no
    // entry to m_StateSets.
    std::map<uint32_t, uint32_t> m_States;
    // The key is {stage, type} in that order. Swapping the two in one accessor would make reads
    // miss what was set.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> m_StageStates;
    // Holds nothing until a type is first set or read, and the range tests keep its keys at or
    // below GFXTS_PROJECTION.
    std::map<uint32_t, GFXMatrix> m_Transforms;
};
