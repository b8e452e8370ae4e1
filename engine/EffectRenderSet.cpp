/*
 * Gathers the particles or beam segments of one effect in one scene and draws them together with
 * one technique and one pair of textures. An Init call fixes the kind and the drawing settings,
 * the Add calls queue records, and Update moves the queue into buffers taken from the renderer and
 * gives back the expired ones. Render then draws the buffers that are left, looking up the shader
 * objects on first use. The set holds a reference on each buffer until it is returned.
 */
#include "engine/EffectRenderSet.h"

#include "engine/Core/DebugLog.h"
#include "engine/EffectBeamSegmentData.h"
#include "engine/EffectBuffer.h"
#include "engine/EffectParticleData.h"
#include "engine/EffectRenderer.h"
#include "engine/IEffect.h"
#include "engine/IEffectManager.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/ResourceManager.h"

#include <cstring>

// AddParticleRecord and AddSegmentRecord copy the front of the data structs as raw bytes; a size
// mismatch would cut fields off or copy pointers into the records.
static_assert(sizeof(SEffectParticleRecord) == EFFECT_PARTICLE_RECORD_BYTES);
static_assert(sizeof(SEffectSegmentRecord) == EFFECT_BEAM_SEGMENT_RECORD_BYTES);

namespace
{
// Visibility of a set that the map overlay hides.
constexpr int32_t VISIBILITY_EXCEPT_MAP_OVERLAY = 2;

// A std::string must not be built from a null pointer, so null becomes an empty name.
const char* RenderSetText(const char* text)
{
    return text != nullptr ? text : "";
}

bool IsRenderSetTextureReady(const SmartPtr<CTextureWrapper>& texture)
{
    return texture && texture->IsLoaded();
}

void SetRenderSetTexture(IGFXEffectParameter* parameter, CTextureWrapper* wrapper)
{
    if (parameter == nullptr || wrapper == nullptr) {
        return;
    }
    SmartPtr<IGFXTexture> texture;
    // Attach takes over the reference that GetTexture hands out, so it is dropped when this
    // function ends. Reset is used in this file for pointers that are only borrowed.
    texture.Attach(wrapper->GetTexture());
    parameter->SetTexture(texture.Get());
}

// Writes only the translation elements, so it relies on a new GFXMatrix being the identity.
GFXMatrix RenderSetTranslation(const GFXVector3& at)
{
    GFXMatrix matrix;
    matrix.m[12] = at.x;
    matrix.m[13] = at.y;
    matrix.m[14] = at.z;
    return matrix;
}
} // namespace

// The renderer may be null: each use in the set tests for it, and without one Update takes no new
// buffers.
CEffectRenderSet::CEffectRenderSet(CEffectRenderer* renderer) : m_Renderer(renderer) {}

CEffectRenderSet::~CEffectRenderSet()
{
    ClearBuffers();
    ReleaseShaderObjects();
}

// Textures, technique and render order are not compared. The set has one copy of them, from the
// record it was initialised with, and a record added later is drawn with those.
bool CEffectRenderSet::MatchesParticles(const SEffectParticleData& particle) const
{
    return m_Kind == KIND_PARTICLES && particle.handle == m_Handle && particle.scene == m_Scene;
}

bool CEffectRenderSet::MatchesBeams(const SEffectBeamSegmentData& segment) const
{
    return m_Kind == KIND_BEAMS && segment.handle == m_Handle && segment.scene == m_Scene;
}

void CEffectRenderSet::InitFromParticles(const SEffectParticleData& particle)
{
    m_Kind = KIND_PARTICLES;
    m_DiffuseTextureName = RenderSetText(particle.textureName);
    m_ColorInterpTextureName = RenderSetText(particle.colorInterpTextureName);
    m_TechniqueName = RenderSetText(particle.technique);
    m_Visibility = particle.visibility;
    m_RenderOrder = particle.renderOrder;
    m_Handle = particle.handle;
    m_Scene = particle.scene;
    // Null for world particles. For local ones the emitter is kept here so that Render can read
    // its placement.
    m_ParentEmitter.Reset(particle.owner);
    // The width of one frame as a share of the strip: 4 frames give 0.25. A count of 0 is treated
    // as a single frame rather than divided by.
    m_StripFactor = particle.texturesInStrip != 0 ? 1.0f / float(particle.texturesInStrip) : 1.0f;
    LoadTextures();
}

void CEffectRenderSet::InitFromBeams(const SEffectBeamSegmentData& segment)
{
    // The kind decides which queue Update drains and which Matches function can succeed, so a set
    // serves particles or beams, not both.
    m_Kind = KIND_BEAMS;
    m_DiffuseTextureName = RenderSetText(segment.textureName);
    m_ColorInterpTextureName = RenderSetText(segment.colorInterpTextureName);
    m_TechniqueName = RenderSetText(segment.technique);
    m_Visibility = segment.visibility;
    m_RenderOrder = segment.renderOrder;
    m_Handle = segment.handle;
    m_Scene = segment.scene;
    m_ParentEmitter.Reset(segment.owner);
    m_StripFactor = segment.texturesInStrip != 0 ? 1.0f / float(segment.texturesInStrip) : 1.0f;
    LoadTextures();
}

void CEffectRenderSet::LoadTextures()
{
    // Cleared first, so that without a resource manager the set holds no textures from an earlier
    // Init and Render draws nothing.
    m_DiffuseTexture.Reset();
    m_ColorInterpTexture.Reset();
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return;
    }
    // Deferred: the device object is made by a task on the device's thread
    // (at once without a graphics thread); until then the set is not drawn.
    if (!m_DiffuseTextureName.empty()) {
        m_DiffuseTexture.Attach(resources.Get()->GetTexture(m_DiffuseTextureName.c_str(), true, true, true));
    }
    // Only the colour ramp has a substitute. Without a diffuse texture Render skips the set.
    if (!m_ColorInterpTextureName.empty()) {
        m_ColorInterpTexture.Attach(resources.Get()->GetTexture(m_ColorInterpTextureName.c_str(), true, true, true));
    } else if (m_Renderer != nullptr) {
        // Without a colour ramp the particles keep the diffuse texture's own
        // colours: a white ramp multiplies by one.
        m_ColorInterpTexture.Reset(m_Renderer->GetWhiteTexture());
    }
}

void CEffectRenderSet::AddParticleRecord(const SEffectParticleData& particle)
{
    SEffectParticleRecord record;
    // Takes the fields from position to stripFps. The texture and technique names lie behind that
    // block, so no borrowed pointer outlives the submit call.
    std::memcpy(&record, &particle, sizeof(record));
    m_PendingParticles.push_back(record);
}

void CEffectRenderSet::AddSegmentRecord(const SEffectBeamSegmentData& segment)
{
    SEffectSegmentRecord record;
    std::memcpy(&record, &segment, sizeof(record));
    m_PendingSegments.push_back(record);
}

// Fills the buffers the set already has, takes more for what is left over, then gives back the
// expired ones. The cursor is shared by all the Add calls of a pass and counts the records placed
// so far.
void CEffectRenderSet::Update(float clock)
{
    if (m_Kind == KIND_PARTICLES) {
        size_t cursor = 0;
        for (CEffectBuffer* buffer : m_Buffers) {
            buffer->AddParticles(m_PendingParticles, cursor, clock);
        }
        while (m_Renderer != nullptr && cursor < m_PendingParticles.size()) {
            const size_t remaining = m_PendingParticles.size() - cursor;
            // Picks the smallest size that holds everything left. More than the large size holds
            // takes several turns, each choosing again by what then remains.
            const uint32_t capacity = remaining <= CEffectRenderer::TINY_CAPACITY    ? CEffectRenderer::TINY_CAPACITY
                                      : remaining <= CEffectRenderer::SMALL_CAPACITY ? CEffectRenderer::SMALL_CAPACITY
                                                                                     : CEffectRenderer::LARGE_CAPACITY;
            CEffectBuffer* buffer = m_Renderer->GetBuffer(capacity);
            if (buffer == nullptr) {
                break;
            }
            const size_t before = cursor;
            buffer->AddParticles(m_PendingParticles, cursor, clock);
            // Added to the list even if it took nothing, so that the set still owns it and the
            // expiry pass below can return it.
            m_Buffers.push_back(buffer);
            // A buffer that took nothing (its last upload still queued)
            // would have the loop empty the pools: try again next frame.
            if (cursor == before) {
                break;
            }
        }
    } else {
        size_t cursor = 0;
        for (CEffectBuffer* buffer : m_Buffers) {
            buffer->AddBeams(m_PendingSegments, cursor, clock);
        }
        while (m_Renderer != nullptr && cursor < m_PendingSegments.size()) {
            // Beam buffers come in one size, so there is no capacity to choose; the loop otherwise
            // follows the same rules as for particles.
            CEffectBuffer* buffer = m_Renderer->GetBeamBuffer();
            if (buffer == nullptr) {
                break;
            }
            const size_t before = cursor;
            buffer->AddBeams(m_PendingSegments, cursor, clock);
            m_Buffers.push_back(buffer);
            if (cursor == before) {
                break;
            }
        }
    }
    // Records last one frame: what found no buffer is dropped.
    m_PendingParticles.clear();
    m_PendingSegments.clear();

    for (auto it = m_Buffers.begin(); it != m_Buffers.end();) {
        CEffectBuffer* buffer = *it;
        // Expiry comes after the adding, so a buffer is judged with this frame's records already
        // in it.
        if (buffer->Expire(clock) != 0) {
            // The order matters: the contents go before the renderer can hand the buffer out
            // again, and the set's own reference goes last because the pointer is used until then.
            buffer->ClearContents();
            if (m_Renderer != nullptr) {
                m_Renderer->ReturnBuffer(buffer);
            }
            buffer->Release();
            it = m_Buffers.erase(it);
        } else {
            ++it;
        }
    }
}

bool CEffectRenderSet::HasContent() const
{
    // Pending records count as well: a set that has just been given its first records has no
    // buffer until the next Update and would otherwise look empty.
    return !m_Buffers.empty() || !m_PendingParticles.empty() || !m_PendingSegments.empty();
}

void CEffectRenderSet::LookUpShader(IGFXEffect& shader)
{
    ReleaseShaderObjects();
    m_Technique.Attach(shader.GetTechniqueByName(m_TechniqueName.c_str()));
    m_DiffuseParameter.Attach(shader.GetParameterByName("ParticleDiffuseTexture"));
    m_ColorInterpParameter.Attach(shader.GetParameterByName("ParticleColorInterpTexture"));
    m_StripWidthParameter.Attach(shader.GetParameterByName("fStripTextureWidth"));
    m_AlphaParameter.Attach(shader.GetParameterByName("fEffectAlpha"));
    m_ParentMatrixParameter.Attach(shader.GetParameterByName("matParentEmitter"));
    // Set even when the technique was not found, so that a missing one is not searched for again
    // on every draw.
    m_ParametersLookedUp = 1;
    if (!m_Technique && m_Renderer != nullptr && m_Renderer->NoteMissingTechnique(m_TechniqueName)) {
        EchoDebugMessage("WARNING: CEffectRenderSet: the effect shader has no technique \"%s\"; "
                         "effects drawn with it are not drawn",
                         m_TechniqueName.c_str());
    }
}

// Returns 0 on every path, drawn or not; m_DrawCount tells how often the set was really drawn.
int32_t CEffectRenderSet::Render(IGFXEffect* shader, int32_t skipOverlays)
{
    if (m_Buffers.empty() || shader == nullptr) {
        return 0;
    }
    // Both textures load deferred, so a new set may be passed over for some frames while its
    // buffers already fill and age.
    if (!IsRenderSetTextureReady(m_DiffuseTexture) || !IsRenderSetTextureReady(m_ColorInterpTexture)) {
        return 0;
    }
    if (m_Visibility == VISIBILITY_EXCEPT_MAP_OVERLAY && skipOverlays != 0) {
        return 0;
    }
    // The manager answers from its per-frame copy while drawing runs on the
    // graphics thread; a handle it no longer knows is drawn in full.
    IEffectManager* manager = GetEffectManager();
    const float alpha = manager != nullptr ? manager->GetEffectAlpha(m_Handle) : 1.0f;
    // Only an alpha of exactly 0 skips the draw; a nearly faded effect still goes through.
    if (alpha == 0.0f) {
        return 0;
    }
    // The objects found stay tied to the shader passed on this first draw. Before drawing with
    // another one, ReleaseShaderObjects must be called.
    if (m_ParametersLookedUp == 0) {
        LookUpShader(*shader);
    }
    if (!m_Technique) {
        return 0;
    }
    SetRenderSetTexture(m_DiffuseParameter.Get(), m_DiffuseTexture.Get());
    SetRenderSetTexture(m_ColorInterpParameter.Get(), m_ColorInterpTexture.Get());
    // Parameters are optional: one the shader lacks is left out, while a missing technique stops
    // the draw.
    if (m_StripWidthParameter) {
        m_StripWidthParameter->SetFloat(m_StripFactor);
    }
    if (m_AlphaParameter) {
        m_AlphaParameter->SetFloat(alpha);
    }
    // Read at draw time rather than at birth, so particles already in the buffers move and turn
    // with their emitter.
    if (m_ParentEmitter && m_ParentMatrixParameter) {
        GFXMatrix rotation;
        m_ParentEmitter->GetRotationMatrix(&rotation);
        GFXMatrix matrix = GFXMatrixMultiply(RenderSetTranslation(m_ParentEmitter->GetOrigin()), rotation);
        if (const GFXMatrix* own = m_ParentEmitter->GetMatrix()) {
            matrix = GFXMatrixMultiply(matrix, *own);
        }
        m_ParentMatrixParameter->SetMatrix(&matrix);
    }
    // If Begin fails, neither the buffers nor End are reached and the draw is not counted.
    if (SUCCEEDED(m_Technique->Begin(0))) {
        for (CEffectBuffer* buffer : m_Buffers) {
            buffer->Draw(m_Technique.Get());
        }
        m_Technique->End();
        ++m_DrawCount;
    }
    return 0;
}

// Also drops the pending records, so HasContent is false afterwards. Each buffer is given back in
// the same order as on expiry.
void CEffectRenderSet::ClearBuffers()
{
    m_PendingParticles.clear();
    m_PendingSegments.clear();
    for (CEffectBuffer* buffer : m_Buffers) {
        buffer->ClearContents();
        if (m_Renderer != nullptr) {
            m_Renderer->ReturnBuffer(buffer);
        }
        buffer->Release();
    }
    m_Buffers.clear();
}

void CEffectRenderSet::ReleaseShaderObjects()
{
    // The components hold their effect: they go before the set lets go of it.
    m_Technique.Reset();
    m_DiffuseParameter.Reset();
    m_ColorInterpParameter.Reset();
    m_StripWidthParameter.Reset();
    m_AlphaParameter.Reset();
    m_ParentMatrixParameter.Reset();
    // Makes the next Render look everything up again.
    m_ParametersLookedUp = 0;
}
