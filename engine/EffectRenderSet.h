#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "engine/IEffectBuffer.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CEffectBuffer;
class CEffectRenderer;
class CTextureWrapper;
class IEffect;
class IGFXEffect;
class IGFXEffectParameter;
class IGFXEffectTechnique;
class IScene;
struct SEffectBeamSegmentData;
struct SEffectParticleData;

// What one particle emitter or one beam shows in one scene within one leaf
// of the renderer's quad tree: the records submitted this frame, the
// buffers borrowed from the renderer's pools that hold the living ones,
// and the textures, technique, visibility and render order they are drawn
// with.
//
// Threads: made, filled and updated on the main thread, drawn where the
// draw manager renders; every call runs under the lock of the set's node.
class CEffectRenderSet : public CCoreRefCount
{
public:
    enum EKind : int32_t { KIND_PARTICLES = 0, KIND_BEAMS = 1 };

    // The renderer lends and takes back the buffers; it outlives its sets.
    explicit CEffectRenderSet(CEffectRenderer* renderer);
    ~CEffectRenderSet() override;
    CEffectRenderSet(const CEffectRenderSet&) = delete;
    CEffectRenderSet& operator=(const CEffectRenderSet&) = delete;

    bool MatchesParticles(const SEffectParticleData& particle) const;
    bool MatchesBeams(const SEffectBeamSegmentData& segment) const;
    void InitFromParticles(const SEffectParticleData& particle);
    void InitFromBeams(const SEffectBeamSegmentData& segment);
    void AddParticleRecord(const SEffectParticleData& particle);
    void AddSegmentRecord(const SEffectBeamSegmentData& segment);
    // Moves the pending records into buffers (held ones first, then new
    // ones sized by what waits), drops what found none, and gives back the
    // buffers whose particles have all died by clock.
    void Update(float clock);
    // True while a buffer or a pending particle record is held.
    bool HasContent() const;
    // Draws the buffers with the set's technique; 0 always. Not drawn:
    // without buffers or shader, with a texture missing or loading, with
    // visibility 2 while skipOverlays is set, at alpha 0, or when the shader
    // lacks the technique (logged once).
    int32_t Render(IGFXEffect* shader, int32_t skipOverlays);
    // Empties the pending records and gives every buffer back.
    void ClearBuffers();

    int32_t GetKind() const { return m_Kind; }
    int32_t GetRenderOrder() const { return m_RenderOrder; }
    int32_t GetVisibility() const { return m_Visibility; }
    int32_t GetHandle() const { return m_Handle; }
    IScene* GetScene() const { return m_Scene; }
    float GetStripFactor() const { return m_StripFactor; }
    const std::string& GetTechniqueName() const { return m_TechniqueName; }
    const std::list<CEffectBuffer*>& GetBuffers() const { return m_Buffers; }
    size_t GetPendingParticleCount() const { return m_PendingParticles.size(); }
    size_t GetPendingSegmentCount() const { return m_PendingSegments.size(); }
    // The number of times Render reached the buffers' draws (for the tests).
    uint32_t GetDrawCount() const { return m_DrawCount; }

private:
    void LoadTextures();
    void LookUpShader(IGFXEffect& shader);
    void ReleaseShaderObjects();

    CEffectRenderer* m_Renderer;   // borrowed: the renderer owns this set
    int32_t m_Kind = KIND_PARTICLES;
    SmartPtr<CTextureWrapper> m_DiffuseTexture;
    SmartPtr<CTextureWrapper> m_ColorInterpTexture;
    float m_StripFactor = 1.0f;
    SmartPtr<IEffect> m_ParentEmitter;
    std::string m_TechniqueName;
    std::string m_DiffuseTextureName;
    std::string m_ColorInterpTextureName;
    int32_t m_Visibility = 0;
    int32_t m_RenderOrder = 0;
    SmartPtr<IGFXEffectTechnique> m_Technique;
    SmartPtr<IGFXEffectParameter> m_DiffuseParameter;
    SmartPtr<IGFXEffectParameter> m_ColorInterpParameter;
    SmartPtr<IGFXEffectParameter> m_StripWidthParameter;
    SmartPtr<IGFXEffectParameter> m_AlphaParameter;
    SmartPtr<IGFXEffectParameter> m_ParentMatrixParameter;
    int32_t m_ParametersLookedUp = 0;
    int32_t m_TechniqueMissingLogged = 0;
    std::list<CEffectBuffer*> m_Buffers;   // one reference each, in the order taken
    std::vector<SEffectParticleRecord> m_PendingParticles;
    std::vector<SEffectSegmentRecord> m_PendingSegments;
    int32_t m_Handle = -1;
    IScene* m_Scene = nullptr;     // borrowed: identifies the scene, never dereferenced here
    uint32_t m_DrawCount = 0;
};
