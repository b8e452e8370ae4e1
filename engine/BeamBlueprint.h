#pragma once

#include "engine/EffectBlueprint.h"
#include "engine/EffectKeyframeSet.h"

#include <cstdint>
#include <string>

// The keyframe sets of a beam blueprint, in the order the blueprint keeps
// them.
enum EBeamKeyframeSet : int32_t
{
    BEAM_SET_ORIGIN_OFFSET_X,   // bolt start relative to the effect, scaled by the effect scale
    BEAM_SET_ORIGIN_OFFSET_Y,
    BEAM_SET_ORIGIN_OFFSET_Z,
    BEAM_SET_TARGET_OFFSET_X,   // bolt end unless the effect has an explicit target
    BEAM_SET_TARGET_OFFSET_Y,
    BEAM_SET_TARGET_OFFSET_Z,
    BEAM_SET_START_SCALE,       // width factor at a segment's birth, times the bolt length
    BEAM_SET_END_SCALE,
    BEAM_SET_TEXTURE_SCALE,     // texture repeat along a segment
    BEAM_SET_PULSE_RATE,        // width pulses a second
    BEAM_SET_MIN_PULSE_SCALE,
    BEAM_SET_MAX_PULSE_SCALE,
    BEAM_SET_SCROLL_RATE,       // texture scroll speed
    BEAM_SET_SPAWN_RATE,        // bolts a second, or one burst's bolts
    BEAM_SET_PARTICLE_LIFETIME, // seconds a bolt segment lives
    BEAM_SET_COUNT,
};

// A lightning-style beam's blueprint ("BeamBlueprint", type 49), made by its
// sequencer. See CEffectBlueprint for ownership and threads.
//
// Binary form after the base: the three texts, lifetime, branch
// probability, division and branch displacement, textures in strip, maximum
// and minimum divisions, maximum branch segments, fps, animated strip, start
// random, local particles, visibility, render order; the origin and target
// groups each as the count 3 and three sets; then the other nine sets in
// order. Older streams lack the animated strip (up to 159) and local
// particles (up to 162).
class CBeamBlueprint : public CEffectBlueprint
{
public:
    static constexpr const char* TAG = "BeamBlueprint";
    static constexpr int32_t TYPE_ID = 49;
    static constexpr const char* DEFAULT_TECHNIQUE = "BeamDefault";

    CBeamBlueprint();
    ~CBeamBlueprint() override;

    // As CEmitterBlueprint::Load.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Every element of a "BeamBlueprint", letter case ignored; unknown tags
    // are ignored. Always 1.
    int SetField(const char* name, const char* value) override;

    int32_t GetEffectType() const override { return EFFECT_TYPE_BEAM; }
    void Clear() override;
    float GetTotalDuration() const override;
    // A beam keeps no box: nothing is computed.
    void ComputeBoundingBox() override {}
    void WriteElements(CXMLFileCreator& writer, pugi::xml_node element) const override;

    void AddDefaultKeyframes();
    // Takes the other's internal name when this one has none, every set, and
    // the scalars and texts except depth bias. Nothing for null.
    void CopyFrom(const CBeamBlueprint* other);
    // CopyFrom, then the depth bias too (see CEmitterBlueprint::CopyAllFrom).
    void CopyAllFrom(const CBeamBlueprint* other);

    const CEffectKeyframeSet& GetKeyframeSet(EBeamKeyframeSet set) const { return m_Sets[set]; }
    CEffectKeyframeSet& GetKeyframeSet(EBeamKeyframeSet set) { return m_Sets[set]; }
    static const char* GetKeyframeSetElement(EBeamKeyframeSet set);

    float GetEmitterLifetime() const { return m_EmitterLifetime; }
    void SetEmitterLifetime(float seconds) { m_EmitterLifetime = seconds; }
    const std::string& GetTextureName() const { return m_TextureName; }
    void SetTextureName(const std::string& name) { m_TextureName = name; }
    const std::string& GetColorInterpTextureName() const { return m_ColorInterpTextureName; }
    void SetColorInterpTextureName(const std::string& name) { m_ColorInterpTextureName = name; }
    const std::string& GetRenderTechnique() const { return m_RenderTechnique; }
    void SetRenderTechnique(const std::string& technique) { m_RenderTechnique = technique; }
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
    int32_t GetVisibility() const { return m_Visibility; }
    void SetVisibility(int32_t visibility) { m_Visibility = visibility; }
    int32_t GetRenderOrder() const { return m_RenderOrder; }
    void SetRenderOrder(int32_t order) { m_RenderOrder = order; }
    // As authored: the bolt generator orders the two itself.
    int32_t GetMaxDivisions() const { return m_MaxDivisions; }
    void SetMaxDivisions(int32_t divisions) { m_MaxDivisions = divisions; }
    int32_t GetMinDivisions() const { return m_MinDivisions; }
    void SetMinDivisions(int32_t divisions) { m_MinDivisions = divisions; }
    // 0..1: the chance that a division point sprouts a branch.
    float GetBranchProbability() const { return m_BranchProbability; }
    void SetBranchProbability(float probability) { m_BranchProbability = probability; }
    int32_t GetMaxBranchSegments() const { return m_MaxBranchSegments; }
    void SetMaxBranchSegments(int32_t segments) { m_MaxBranchSegments = segments; }
    // Fractions of the bolt length.
    float GetDivisionDisplacement() const { return m_DivisionDisplacement; }
    void SetDivisionDisplacement(float fraction) { m_DivisionDisplacement = fraction; }
    float GetBranchDisplacement() const { return m_BranchDisplacement; }
    void SetBranchDisplacement(float fraction) { m_BranchDisplacement = fraction; }

private:
    CEffectKeyframeSet m_Sets[BEAM_SET_COUNT];
    float m_EmitterLifetime = 0.0f;
    std::string m_TextureName;
    std::string m_ColorInterpTextureName;
    std::string m_RenderTechnique = DEFAULT_TECHNIQUE;
    int32_t m_TexturesInStrip = 1;
    int32_t m_AnimatedStrip = 0;
    int32_t m_AnimatedStripFPS = 1;
    int32_t m_AnimatedStripStartRandom = 0;
    int32_t m_LocalParticles = 0;
    int32_t m_Visibility = EFFECT_VISIBILITY_ALWAYS;
    int32_t m_RenderOrder = EFFECT_RENDER_ORDER_BACK;
    int32_t m_MaxDivisions = 0;
    int32_t m_MinDivisions = 0;
    float m_BranchProbability = 0.0f;
    int32_t m_MaxBranchSegments = 0;   // carried, written and copied; the bolt generator does not read it
    float m_DivisionDisplacement = 0.0f;
    float m_BranchDisplacement = 0.0f;
};
