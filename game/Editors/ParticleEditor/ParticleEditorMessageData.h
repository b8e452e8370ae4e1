#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

// What opens the particle editor (popup kind 34): the screen Cancel returns
// to (4 the tile editor, 7 the workshop) and the name of the effect to open.
//
// Ownership: reference-counted (made with new; the popup queue and the
// editor hold it only while they use it).
//
// Threads: main thread.
class CParticleEditorMessageData : public CMessageData
{
public:
    // A null name is taken as empty.
    CParticleEditorMessageData(int32_t returnTarget, const char* effectName);
    ~CParticleEditorMessageData() override;

    int32_t GetReturnTarget() const { return m_ReturnTarget; }
    const std::string& GetEffectName() const { return m_EffectName; }

private:
    int32_t m_ReturnTarget;
    std::string m_EffectName;
};
