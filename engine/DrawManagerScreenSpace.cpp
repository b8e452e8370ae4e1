// The draw manager's screen-space drawing: quads given in pixels, drawn
// through the techniques of one effect that turn pixels into clip space.
#include "engine/DrawManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Initialize2DScreenSpaceEffectTask.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"

namespace
{
const char* const SCREEN_SPACE_EFFECT = "Gfx\\fx\\fxo\\ScreenSpace.fxo";

enum EScreenSpaceTechnique : uint32_t
{
    TECHNIQUE_PLAIN,
    TECHNIQUE_TEXTURED,
    TECHNIQUE_TEXTURED_WRAPPED,
    TECHNIQUE_MASKED,
    TECHNIQUE_3D_PLAIN,
    TECHNIQUE_3D_TEXTURED,
    TECHNIQUE_3D_MASKED,
    TECHNIQUE_COUNT,
};
// The names stand in the order of EScreenSpaceTechnique: InitScreenSpaceEffect looks up each by
// its index and stores it under the same index, so a new technique needs its enumerator and its
// name at the same place.
const char* const TECHNIQUE_NAMES[TECHNIQUE_COUNT] = {
    "ScreenSpaceShader",   "ScreenSpaceShaderTextured", "ScreenSpaceShaderTexturedWrapped",
    "ScreenSpaceShaderMasked", "ScreenSpace3DShader",   "ScreenSpace3DShaderTextured",
    "ScreenSpace3DShaderMasked",
};

enum EScreenSpaceParameter : uint32_t
{
    PARAMETER_HALF_WIDTH,
    PARAMETER_HALF_HEIGHT,
    PARAMETER_WORLD_VIEW_PROJECTION,
    PARAMETER_TEXTURE,
    PARAMETER_MASK,
    PARAMETER_COUNT,
};
// The order must match EScreenSpaceParameter, whose values index both this table and
// m_ScreenSpaceParameters; a name moved on its own would send a value to the wrong parameter.
const char* const PARAMETER_NAMES[PARAMETER_COUNT] = {
    "fHalfViewportWidth", "fHalfViewportHeight", "matWorldViewProj", "texTexture0", "texMaskTexture",
};

// The vertices a topology needs for count primitives; a list for any
// topology not known.
uint32_t VerticesForPrimitives(uint32_t topology, uint32_t count)
{
    // Two primitives take 2 vertices as points, 4 as a line list, 3 as a line strip, 4 as a
    // triangle strip or fan and 6 as a triangle list. Strips and fans share vertices between
    // neighbours, hence the fixed addition instead of a factor.
    switch (topology) {
    case GFXTOPOLOGY_POINTLIST:
        return count;
    case GFXTOPOLOGY_LINELIST:
        return count * 2;
    case GFXTOPOLOGY_LINESTRIP:
        return count + 1;
    case GFXTOPOLOGY_TRIANGLESTRIP:
    case GFXTOPOLOGY_TRIANGLEFAN:
        return count + 2;
    default:
        return count * 3;
    }
}

// The wrapper's texture into the parameter (null clears it); nothing
// without the parameter.
void SetTextureParameter(IGFXEffectParameter* parameter, CTextureWrapper* texture)
{
    if (parameter == nullptr) {
        return;
    }
    SmartPtr<IGFXTexture> object;
    if (texture != nullptr) {
        object.Attach(texture->GetTexture());
    }
    parameter->SetTexture(object.Get());
}
} // namespace

// Gathers the arguments of the four public draw calls, so that one function holds the technique
// choice and the pass loop. The defaults describe a plain, unindexed 2D draw, and each caller sets
// just what differs.
struct CDrawManager::SScreenSpaceDraw
{
    bool threeD = false;
    bool indexed = false;
    // Has an effect only on a 2D, unindexed draw with a texture and no mask.
    bool wrapped = false;
    int32_t baseVertexIndex = 0;
    uint32_t first = 0;          // start vertex, or first index
    uint32_t vertexCount = 0;    // indexed only
    uint32_t primitiveCount = 0;
    // Both textures are borrowed for the length of the call. A mask counts only together with a
    // texture; without one the plain technique is drawn.
    CTextureWrapper* texture = nullptr;
    CTextureWrapper* mask = nullptr;
};

// Can be called again, as it first drops the effect and handles of an earlier call. The handles
// are then looked up at once if the effect is already loaded, and otherwise by a queued task;
// until that has happened, draws return E_FAIL.
void CDrawManager::LoadScreenSpaceEffect()
{
    ReleaseScreenSpaceEffect();
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources != nullptr) {
        m_ScreenSpaceEffect = resources->GetEffect(SCREEN_SPACE_EFFECT, true, true);
    }
    if (m_ScreenSpaceEffect == nullptr) {
        // A task would wait for ever for an effect nobody will make: the
        // file is not indexed, so screen-space drawing stays off.
        DebugMessage("WARNING: CDrawManager: the screen-space effect %s cannot be had; screen-space drawing is off",
                     SCREEN_SPACE_EFFECT);
        return;
    }
    if (m_ScreenSpaceEffect->IsLoaded() && SUCCEEDED(InitScreenSpaceEffect())) {
        return;
    }
    // The local pointer gives up its reference on return; the queued task lives on through the
    // reference the draw manager holds.
    SmartPtr<CInitialize2DScreenSpaceEffectTask> task(new CInitialize2DScreenSpaceEffectTask());
    AddTask(task.Get());
}

// Each entry is set to null after its release, so a repeated call does nothing and a draw in
// between finds no technique instead of a dead pointer.
void CDrawManager::ReleaseScreenSpaceHandles()
{
    for (IGFXEffectParameter*& parameter : m_ScreenSpaceParameters) {
        if (parameter != nullptr) {
            parameter->Release();
            parameter = nullptr;
        }
    }
    for (IGFXEffectTechnique*& technique : m_ScreenSpaceTechniques) {
        if (technique != nullptr) {
            technique->Release();
            technique = nullptr;
        }
    }
}

void CDrawManager::ReleaseScreenSpaceEffect()
{
    ReleaseScreenSpaceHandles();
    if (m_ScreenSpaceEffect != nullptr) {
        m_ScreenSpaceEffect->Release();
        m_ScreenSpaceEffect = nullptr;
    }
}

// Fails while the effect is absent or not loaded. Old handles go first, since the lookups below
// overwrite the array entries without releasing them.
HRESULT CDrawManager::InitScreenSpaceEffect()
{
    GFX_THREAD_ONLY();
    if (m_ScreenSpaceEffect == nullptr || !m_ScreenSpaceEffect->IsLoaded()) {
        return E_FAIL;
    }
    ReleaseScreenSpaceHandles();
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_ScreenSpaceEffect->GetEffectObject());
    if (!effect) {
        // A loaded wrapper without an effect object counts as success with all handles null:
        // LoadScreenSpaceEffect then queues no task, and a draw ends in E_FAIL for want of a
        // technique.
        return S_OK;
    }
    // The result of a lookup is not tested here; the draw checks each handle for null before it
    // uses it, so one absent name disables just what depends on it.
    for (uint32_t index = 0; index < TECHNIQUE_COUNT; ++index) {
        m_ScreenSpaceTechniques[index] = effect->GetTechniqueByName(TECHNIQUE_NAMES[index]);
    }
    for (uint32_t index = 0; index < PARAMETER_COUNT; ++index) {
        m_ScreenSpaceParameters[index] = effect->GetParameterByName(PARAMETER_NAMES[index]);
    }
    return S_OK;
}

HRESULT CDrawManager::DrawScreenSpace(uint32_t primitiveCount, uint32_t startVertex, CTextureWrapper* texture,
                                      CTextureWrapper* mask, bool wrapped)
{
    if (primitiveCount == 0) {
        return E_FAIL;
    }
    SScreenSpaceDraw draw;
    draw.wrapped = wrapped;
    draw.first = startVertex;
    draw.primitiveCount = primitiveCount;
    draw.texture = texture;
    draw.mask = mask;
    return DrawScreenSpaceWith(draw);
}

HRESULT CDrawManager::DrawScreenSpace3D(uint32_t primitiveCount, uint32_t startVertex, CTextureWrapper* texture,
                                        CTextureWrapper* mask)
{
    SScreenSpaceDraw draw;
    draw.threeD = true;
    draw.first = startVertex;
    draw.primitiveCount = primitiveCount;
    draw.texture = texture;
    draw.mask = mask;
    return DrawScreenSpaceWith(draw);
}

// Here draw.first is an index position, not a vertex, and vertexCount goes to the renderer as
// given instead of being derived from the topology.
HRESULT CDrawManager::DrawScreenSpaceIndexed(int32_t baseVertexIndex, uint32_t firstIndex, uint32_t vertexCount,
                                             uint32_t primitiveCount, CTextureWrapper* texture,
                                             CTextureWrapper* mask)
{
    SScreenSpaceDraw draw;
    draw.indexed = true;
    draw.baseVertexIndex = baseVertexIndex;
    draw.first = firstIndex;
    draw.vertexCount = vertexCount;
    draw.primitiveCount = primitiveCount;
    draw.texture = texture;
    draw.mask = mask;
    return DrawScreenSpaceWith(draw);
}

HRESULT CDrawManager::DrawScreenSpaceIndexed3D(int32_t baseVertexIndex, uint32_t firstIndex, uint32_t vertexCount,
                                               uint32_t primitiveCount, CTextureWrapper* texture,
                                               CTextureWrapper* mask)
{
    SScreenSpaceDraw draw;
    draw.threeD = true;
    draw.indexed = true;
    draw.baseVertexIndex = baseVertexIndex;
    draw.first = firstIndex;
    draw.vertexCount = vertexCount;
    draw.primitiveCount = primitiveCount;
    draw.texture = texture;
    draw.mask = mask;
    return DrawScreenSpaceWith(draw);
}

// Sets the parameters, picks a technique, draws once in each of its passes and then clears the
// textures. The vertex and index buffers and the topology are not set here, so the caller must
// have put them on the renderer beforehand.
HRESULT CDrawManager::DrawScreenSpaceWith(const SScreenSpaceDraw& draw)
{
    GFX_THREAD_ONLY();
    if (m_Renderer == nullptr || m_ScreenSpaceEffect == nullptr || !m_ScreenSpaceEffect->IsLoaded()) {
        return E_FAIL;
    }
    IGFXEffectParameter* const* parameters = m_ScreenSpaceParameters;
    if (parameters[PARAMETER_HALF_WIDTH] != nullptr) {
        // A screen 1920 pixels wide gives 960. The size is written for every draw, so a changed
        // screen size takes effect with the next one.
        parameters[PARAMETER_HALF_WIDTH]->SetFloat(float(m_ScreenWidth) * 0.5f);
    }
    if (parameters[PARAMETER_HALF_HEIGHT] != nullptr) {
        parameters[PARAMETER_HALF_HEIGHT]->SetFloat(float(m_ScreenHeight) * 0.5f);
    }

    // The plain technique stands unless a texture is given; then a mask takes precedence over
    // wrapping, and wrapping over the ordinary textured technique. For example, a 2D draw with
    // texture, mask and wrapped set ends as TECHNIQUE_MASKED.
    uint32_t chosen = draw.threeD ? TECHNIQUE_3D_PLAIN : TECHNIQUE_PLAIN;
    if (draw.texture != nullptr) {
        if (draw.mask != nullptr) {
            chosen = draw.threeD ? TECHNIQUE_3D_MASKED : TECHNIQUE_MASKED;
            SetTextureParameter(parameters[PARAMETER_MASK], draw.mask);
        } else if (draw.wrapped && !draw.threeD && !draw.indexed) {
            // There is no wrapped technique for 3D, and indexed draws do not use this one, so
            // those fall through to the textured choice below.
            chosen = TECHNIQUE_TEXTURED_WRAPPED;
        } else {
            chosen = draw.threeD ? TECHNIQUE_3D_TEXTURED : TECHNIQUE_TEXTURED;
        }
        SetTextureParameter(parameters[PARAMETER_TEXTURE], draw.texture);
    }
    // The 2D techniques are drawn without updating this matrix; the 3D ones take whatever the
    // render state manager holds at this moment, so world, view and projection must be set before
    // the call.
    if (draw.threeD && parameters[PARAMETER_WORLD_VIEW_PROJECTION] != nullptr) {
        if (CRenderStateManager* states = GetRenderStateManager()) {
            parameters[PARAMETER_WORLD_VIEW_PROJECTION]->SetMatrix(states->GetWorldViewProjection());
        }
    }

    IGFXEffectTechnique* technique = m_ScreenSpaceTechniques[chosen];
    // Stays E_FAIL when the technique is missing or its Begin fails.
    HRESULT result = E_FAIL;
    if (technique != nullptr) {
        if (FAILED(technique->Begin(0))) {
            EchoDebugMessage("ERROR: (CDrawManager) Failed to begin the rendering passes for screen-space rendering.");
        } else {
            // Used by the unindexed draw alone. The topology is read from the renderer, so a
            // triangle list with 2 primitives draws 6 vertices and a strip draws 4.
            const uint32_t vertexCount = VerticesForPrimitives(m_Renderer->GetPrimitiveTopology(), draw.primitiveCount);
            // The count is asked again after each pass, as a pass may change it.
            for (uint32_t pass = 0; pass < technique->GetPassCount(); ++pass) {
                IGFXEffectPass* effectPass = technique->GetPass(pass, false);
                if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
                    // A pass that did not begin is neither drawn nor ended, and the remaining
                    // passes still run.
                    continue;
                }
                if (draw.indexed) {
                    m_Renderer->DrawIndexed(draw.baseVertexIndex, draw.first, draw.vertexCount, draw.primitiveCount);
                } else {
                    m_Renderer->Draw(vertexCount, draw.first);
                }
                effectPass->EndPass();
            }
            // The outcome reported is that of End; a skipped pass does not show in it.
            result = technique->End();
        }
    }
    // The effect lets go of the textures again: one it kept would outlive
    // its handle's release at a device loss and stop the reset.
    if (draw.texture != nullptr) {
        SetTextureParameter(parameters[PARAMETER_TEXTURE], nullptr);
        // Mirrors the condition under which the mask was set above, and runs even when the
        // technique failed to begin.
        if (draw.mask != nullptr) {
            SetTextureParameter(parameters[PARAMETER_MASK], nullptr);
        }
    }
    return result;
}
