#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "game/platform/MusicLayer.h"

#include <cstdint>

namespace platform
{
struct SSoundStream;
}

// The run-time state of one playing music layer, kept by the sound system in
// its playing-layer map under the layer's file name: the stream, a private
// copy of the layer whose volume is the current level, and the fade towards
// the target level.
//
// Game thread only.
class CMusicLayerInfo : public CCoreRefCount
{
public:
    enum EFadeState : int32_t
    {
        FADE_IN = 0,
        FADE_OUT = 1,
        FADE_STEADY = 2,
    };

    CMusicLayerInfo() = default;
    ~CMusicLayerInfo() override = default;

    CMusicLayerInfo(const CMusicLayerInfo&) = delete;
    CMusicLayerInfo& operator=(const CMusicLayerInfo&) = delete;

    // Releases the old private layer and holds the new one (null detaches).
    void SetLayer(CMusicLayer* layer);
    CMusicLayer* GetLayer() const { return m_Layer.Get(); }
    // The private layer's volume; 0 without one.
    float GetLevel() const;
    // The private layer's SetVolume (kept within 0.01..1); nothing without one.
    void SetLevel(float level);
    // Kept within 0..1.
    void SetTargetLevel(float level);
    float GetTargetLevel() const { return m_TargetLevel; }

    void SetStream(platform::SSoundStream* stream) { m_Stream = stream; }
    // Null once closed. The sound system opens and closes it.
    platform::SSoundStream* GetStream() const { return m_Stream; }
    void SetFadeState(EFadeState state) { m_FadeState = state; }
    EFadeState GetFadeState() const { return m_FadeState; }
    // 1: a fade-out below 0.01 closes the stream and drops the entry; 0: it
    // only pauses it, and the entry waits in the map for a later group.
    void SetCloseWhenSilent(int32_t flag) { m_CloseWhenSilent = flag; }
    int32_t GetCloseWhenSilent() const { return m_CloseWhenSilent; }

private:
    platform::SSoundStream* m_Stream = nullptr;   // owned by the sound library
    SmartPtr<CMusicLayer> m_Layer;
    EFadeState m_FadeState = FADE_STEADY;
    float m_TargetLevel = 0.0f;
    int32_t m_CloseWhenSilent = 1;
};
