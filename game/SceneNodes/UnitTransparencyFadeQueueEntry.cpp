/*
 * Hands a fade to the target's transparency interface and reports itself done within the same
 * call, so the queue moves on while the fade is still running.
 */
#include "game/SceneNodes/UnitTransparencyFadeQueueEntry.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/IFOWTransparencyFadeNode.h"

CUnitTransparencyFadeQueueEntry::CUnitTransparencyFadeQueueEntry(CSceneNode* target, float delay, int32_t direction,
                                                                 float fadeTime)
    : CAnimationQueueEntry(target, delay), m_Direction(direction), m_FadeTime(fadeTime)
{
}

float CUnitTransparencyFadeQueueEntry::GetDuration()
{
    EnsureInitialized();
    return 0.0f;
}

void CUnitTransparencyFadeQueueEntry::OnStart()
{
    void* face = nullptr;
    if (GetTarget() != nullptr && GetTarget()->QueryInterface(IID_FOW_TRANSPARENCY_FADE_NODE, &face) &&
        face != nullptr) {
        SmartPtr<IFOWTransparencyFadeNode> fade;
        // Attach takes over the reference that QueryInterface added, so the smart pointer gives it
        // back at the end of the block.
        fade.Attach(static_cast<IFOWTransparencyFadeNode*>(face));
        // Refused by the fade when the transparency already stands at that
        // end; the time is set either way.
        fade->StartFOWTransparencyFade(m_Direction);
        fade->SetFOWTransparencyFadeTime(m_FadeTime);
    }
    // Called outside the test, so a null target cannot leave the queue waiting on this entry.
    Finish();
}

void CUnitTransparencyFadeQueueEntry::Describe(SAnimationQueueEntryInfo& out) const
{
    CAnimationQueueEntry::Describe(out);
    out.kind = "fade";
    out.name = m_Direction == FADE_OUT ? "out" : "in";
    out.blendOut = m_FadeTime;
}
