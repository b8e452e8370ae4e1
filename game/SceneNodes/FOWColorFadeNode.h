#pragma once

#include "game/SceneNodes/FOWFadeDefaults.h"
#include "game/SceneNodes/IFOWColorFadeNode.h"

#include <atomic>
#include <cstdint>

// The fog-colour fade a scene node of the map embeds beside CSceneNode:
// the state of IFOWColorFadeNode and its animation over time. It knows
// nothing of the fog-of-war map, of clocks or of drawing; the embedding
// class answers ICoreUnknown and calls UpdateFOWColorFade from its update.
//
// Threads: fades are started on the game thread, advanced by the scene's
// update and read while drawing, perhaps on the graphics thread. No lock:
// each field is one atomic word, so a reader sees a whole value, at worst
// one step old (a colour read while it is set may mix old and new
// channels).
class CFOWColorFadeNode : public IFOWColorFadeNode
{
public:
    // Fogs toward black, (0, 0, 0, 1).
    CFOWColorFadeNode();
    explicit CFOWColorFadeNode(const GFXColorValue& fogColour);
    ~CFOWColorFadeNode() override = default;
    CFOWColorFadeNode(const CFOWColorFadeNode&) = delete;
    CFOWColorFadeNode& operator=(const CFOWColorFadeNode&) = delete;

    void SetFOWColor(const GFXColorValue& colour) override;
    GFXColorValue GetFOWColor() const override;
    void SetFOWColorFadeValue(float value) override;
    float GetFOWColorFadeValue() const override;
    void StartFOWColorFade(int32_t state) override;
    int32_t GetFOWColorFadeState() const override;
    void SetFOWColorFadeTime(float seconds) override;
    float GetFOWColorFadeTime() const override;
    // A fade time not above 1e-7 s changes nothing and warns, once in the
    // node's life: the fade waits until the time is set again.
    void UpdateFOWColorFade(float seconds) override;

private:
    std::atomic<float> m_FogColour[4];
    std::atomic<float> m_FadeValue{0.0f};
    std::atomic<int32_t> m_FadeState{FOW_COLOR_FADE_IDLE};
    std::atomic<float> m_FadeTime{FOW_DEFAULT_FADE_SECONDS};
    bool m_ZeroTimeWarned = false;   // the scene's update only
};
