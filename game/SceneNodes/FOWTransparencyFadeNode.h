#pragma once

#include "game/SceneNodes/FOWFadeDefaults.h"
#include "game/SceneNodes/IFOWTransparencyFadeNode.h"

#include <atomic>
#include <cstdint>

// The fog-of-war transparency fade a scene node of the map embeds beside
// CSceneNode: the state of IFOWTransparencyFadeNode and its animation over
// time. It knows nothing of the fog-of-war map, of clocks or of drawing;
// the embedding class answers ICoreUnknown and calls
// UpdateFOWTransparencyFade from its update.
//
// Threads: fades are started on the game thread, advanced by the scene's
// update and read while drawing, perhaps on the graphics thread. No lock:
// each field is one atomic word, so a reader sees a whole value, at worst
// one step old (a position read while it is set may mix old and new
// coordinates).
class CFOWTransparencyFadeNode : public IFOWTransparencyFadeNode
{
public:
    CFOWTransparencyFadeNode() = default;
    ~CFOWTransparencyFadeNode() override = default;
    CFOWTransparencyFadeNode(const CFOWTransparencyFadeNode&) = delete;
    CFOWTransparencyFadeNode& operator=(const CFOWTransparencyFadeNode&) = delete;

    void StartFOWTransparencyFade(int32_t state) override;
    int32_t GetFOWTransparencyFadeState() const override;
    void SetFOWTransparencyFadeTime(float seconds) override;
    float GetFOWTransparencyFadeTime() const override;
    void SetFOWTransparencyFadeDelay(float seconds) override;
    float GetFOWTransparencyFadeDelay() const override;
    void SetFOWTransparency(float value) override;
    float GetFOWTransparency() const override;
    // While the delay is pending nothing moves and nothing is logged; the
    // update in which it runs out moves the fade by the overshoot only. A
    // fade time not above 1e-7 s changes nothing and warns, once in the
    // node's life: the fade waits until the time is set again.
    void UpdateFOWTransparencyFade(float seconds) override;
    void SetFOWMaskPosition(const GFXVector3& position) override;
    GFXVector3 GetFOWMaskPosition() const override;

private:
    std::atomic<float> m_Transparency{0.0f};
    std::atomic<int32_t> m_FadeState{FOW_TRANSPARENCY_FADE_IDLE};
    std::atomic<float> m_FadeTime{FOW_DEFAULT_FADE_SECONDS};
    std::atomic<float> m_FadeDelay{0.0f};   // may end slightly negative
    std::atomic<float> m_MaskPosition[3] = {0.0f, 0.0f, 0.0f};
    bool m_ZeroTimeWarned = false;   // the scene's update only
};
