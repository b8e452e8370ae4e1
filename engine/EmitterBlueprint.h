#pragma once

#include "engine/EffectBlueprint.h"
#include "engine/EffectKeyframeSet.h"

#include <cstdint>
#include <string>

// The keyframe sets of an emitter blueprint, in the order the blueprint
// keeps them.
enum EEmitterKeyframeSet : int32_t
{
    EMITTER_SET_POSITION_X,   // emission point relative to the effect, scaled by the effect scale
    EMITTER_SET_POSITION_Y,
    EMITTER_SET_POSITION_Z,
    EMITTER_SET_OFFSET_X,     // extra offset of each new particle from the emission point
    EMITTER_SET_OFFSET_Y,
    EMITTER_SET_OFFSET_Z,
    EMITTER_SET_DIRECTION_X,  // initial direction of a particle, not normalised
    EMITTER_SET_DIRECTION_Y,
    EMITTER_SET_DIRECTION_Z,
    EMITTER_SET_SPEED,        // multiplies the direction into the initial velocity
    EMITTER_SET_ACCELERATION_X,
    EMITTER_SET_ACCELERATION_Y,
    EMITTER_SET_ACCELERATION_Z,
    EMITTER_SET_SPAWN_RATE,   // particles a second; one burst's count for a lifetime of 0
    EMITTER_SET_PARTICLE_LIFETIME,   // seconds
    EMITTER_SET_START_SCALE,
    EMITTER_SET_END_SCALE,
    EMITTER_SET_INIT_ROTATION,
    EMITTER_SET_ROTATION_RATE,
    EMITTER_SET_COUNT,
};

// A particle emitter's blueprint ("EmitterBlueprint", type 48), made by its
// sequencer. See CEffectBlueprint for ownership and threads.
//
// Binary form after the base: gravity, apply drag, point light present,
// animated strip, start random, local particles, lifetime, the light's
// colour and range, the three texts, textures in strip, fps, visibility,
// render order; then four groups (position, offset, direction, acceleration)
// each as the count 3 and three sets; then speed, spawn rate, particle
// lifetime, start scale, end scale, initial rotation and rotation rate.
// Older streams lack the point light (up to 153), the animated strip (up to
// 159) and local particles (up to 161); those fields then keep their values.
class CEmitterBlueprint : public CEffectBlueprint
{
public:
    static constexpr const char* TAG = "EmitterBlueprint";
    static constexpr int32_t TYPE_ID = 48;
    static constexpr const char* DEFAULT_TECHNIQUE = "ParticleDefault";

    CEmitterBlueprint();
    ~CEmitterBlueprint() override;

    // 1 when read whole. 0 with an "ERROR: " line for a group count other
    // than 3 or a count the bytes left cannot hold; the archive's error is
    // then set.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Every element of an "EmitterBlueprint", letter case ignored; unknown
    // tags are ignored. Always 1.
    int SetField(const char* name, const char* value) override;

    int32_t GetEffectType() const override { return EFFECT_TYPE_EMITTER; }
    void Clear() override;
    // Lifetime, plus the value and range of the last particle-lifetime
    // keyframe when there is one.
    float GetTotalDuration() const override;
    void ComputeBoundingBox() override;
    void WriteElements(CXMLFileCreator& writer, pugi::xml_node element) const override;

    // One keyframe (0, 0, 0) in every set: the editor's new blueprint.
    void AddDefaultKeyframes();
    // Takes the other's internal name when this one has none, every set, and
    // the scalars and texts except depth bias and the point light. Nothing
    // for null.
    void CopyFrom(const CEmitterBlueprint* other);
    // CopyFrom, then the depth bias and the point light too: every field but
    // the internal name, so that a copy taken to be restored later (the
    // editor's backup, a duplicated emitter) restores exactly. Nothing for
    // null.
    void CopyAllFrom(const CEmitterBlueprint* other);

    const CEffectKeyframeSet& GetKeyframeSet(EEmitterKeyframeSet set) const { return m_Sets[set]; }
    CEffectKeyframeSet& GetKeyframeSet(EEmitterKeyframeSet set) { return m_Sets[set]; }
    // The XML element of a set ("EmitterPosX", "SpawnRate", ...).
    static const char* GetKeyframeSetElement(EEmitterKeyframeSet set);

    bool HasPointLight() const { return m_PointLightPresent != 0; }
    // Red, green, blue, alpha in 0..1.
    void GetPointLightColor(float color[4]) const;
    // Stores the colour and sets the present flag.
    void SetPointLightColor(const float color[4]);
    float GetPointLightRange() const { return m_PointLightRange; }
    // Sets the present flag too.
    void SetPointLightRange(float range);

    int32_t GetGravity() const { return m_Gravity; }
    void SetGravity(int32_t gravity) { m_Gravity = gravity; }
    int32_t GetApplyDrag() const { return m_ApplyDrag; }
    void SetApplyDrag(int32_t applyDrag) { m_ApplyDrag = applyDrag; }
    // Seconds of emission; 0 is a single burst.
    float GetEmitterLifetime() const { return m_EmitterLifetime; }
    void SetEmitterLifetime(float seconds) { m_EmitterLifetime = seconds; }
    const std::string& GetTextureName() const { return m_TextureName; }
    void SetTextureName(const std::string& name) { m_TextureName = name; }
    const std::string& GetColorInterpTextureName() const { return m_ColorInterpTextureName; }
    void SetColorInterpTextureName(const std::string& name) { m_ColorInterpTextureName = name; }
    const std::string& GetRenderTechnique() const { return m_RenderTechnique; }
    void SetRenderTechnique(const std::string& technique) { m_RenderTechnique = technique; }
    // At least 1 once loaded.
    int32_t GetTexturesInStrip() const { return m_TexturesInStrip; }
    void SetTexturesInStrip(int32_t count) { m_TexturesInStrip = count; }
    int32_t GetAnimatedStrip() const { return m_AnimatedStrip; }
    void SetAnimatedStrip(int32_t animated) { m_AnimatedStrip = animated; }
    int32_t GetAnimatedStripFPS() const { return m_AnimatedStripFPS; }
    void SetAnimatedStripFPS(int32_t fps) { m_AnimatedStripFPS = fps; }
    int32_t GetAnimatedStripStartRandom() const { return m_AnimatedStripStartRandom; }
    void SetAnimatedStripStartRandom(int32_t random) { m_AnimatedStripStartRandom = random; }
    int32_t GetLocalParticles() const { return m_LocalParticles; }
    void SetLocalParticles(int32_t local) { m_LocalParticles = local; }
    // EEffectVisibility.
    int32_t GetVisibility() const { return m_Visibility; }
    void SetVisibility(int32_t visibility) { m_Visibility = visibility; }
    // EEffectRenderOrder.
    int32_t GetRenderOrder() const { return m_RenderOrder; }
    void SetRenderOrder(int32_t order) { m_RenderOrder = order; }

protected:
    // WriteElements, then the point light when present.
    void WriteFileElements(CXMLFileCreator& writer, pugi::xml_node element) const override;

private:
    CEffectKeyframeSet m_Sets[EMITTER_SET_COUNT];
    int32_t m_Gravity = 0;      // carried, written and copied; no effect reads it
    int32_t m_ApplyDrag = 0;    // likewise
    float m_EmitterLifetime = 0.0f;
    std::string m_TextureName;              // a strip of frames side by side
    std::string m_ColorInterpTextureName;   // colour over a particle's life
    std::string m_RenderTechnique = DEFAULT_TECHNIQUE;
    int32_t m_TexturesInStrip = 1;
    int32_t m_AnimatedStrip = 0;
    int32_t m_AnimatedStripFPS = 1;
    int32_t m_AnimatedStripStartRandom = 0;
    int32_t m_LocalParticles = 0;   // particles move with the emitter
    int32_t m_Visibility = EFFECT_VISIBILITY_ALWAYS;
    int32_t m_RenderOrder = EFFECT_RENDER_ORDER_BACK;
    int32_t m_PointLightPresent = 0;
    float m_PointLightColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_PointLightRange = 0.0f;
};
