#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CPlayer;
class CUnit;
class CUnitSceneViewWindow;
class MWin;

// The speaking player's sovereign (or a unit) in a popup's scene view, as
// the conversation and trade proposal popups show it: in the cut-scene
// "AIDialogScene", its pose by the speaker's mood towards the local player.
//
// While held for the scene the sovereign's figures leave out the items of
// item slots 0 (head) and 11 (mount) and its enchantment effects. Only the
// view changes: the items stay equipped, so nothing a save or a battle
// reads of the unit moves while the popup shows.
//
// Ownership: the held sovereign with one reference until Release.
//
// Threads: game thread.
class CSovereignDialogScene
{
public:
    static constexpr const char* CUT_SCENE_NAME = "AIDialogScene";
    static constexpr int32_t ANIMATION_IDLE = 51;         // "MirrorIdle"
    static constexpr int32_t ANIMATION_IDLE_HAPPY = 52;   // "MirrorIdleHappy"
    static constexpr int32_t ANIMATION_IDLE_MAD = 53;     // "MirrorIdleMad"
    static constexpr uint32_t HIDDEN_SLOTS = (1u << 0) | (1u << 11);

    CSovereignDialogScene() = default;
    // Puts a held sovereign back (Release).
    ~CSovereignDialogScene();
    CSovereignDialogScene(const CSovereignDialogScene&) = delete;
    CSovereignDialogScene& operator=(const CSovereignDialogScene&) = delete;

    // Levels 1-4 (war to unfriendly) mad, 7-11 (warm to team) happy, any
    // other level plain.
    static int32_t GetAnimationForRelationLevel(int32_t level);
    // The speaker's animation by its level towards the local player; plain
    // for null or without a local player.
    static int32_t GetAnimationForSpeaker(const CPlayer* speaker);

    // The speaker's sovereign dressed for the scene (a previous one put
    // back first); nothing for a speaker without one.
    void HoldSovereign(CPlayer& speaker);
    // The held sovereign's view as it was.
    void Release();
    // Borrowed; null while none is held.
    CUnit* GetSovereign() const { return m_Sovereign.Get(); }

    // A popup's scene view made ready for the scene once its controls are
    // made: the popup owns it, it renders one figure over the background
    // it is given and shows. Nothing for a null view.
    static void SetUpView(CUnitSceneViewWindow* view, MWin* owner);
    // The unit in the view with the dialog cut-scene and the animation;
    // nothing for a null view or unit.
    static void Play(CUnitSceneViewWindow* view, CUnit* unit, int32_t animation);

private:
    SmartPtr<CUnit> m_Sovereign;
    uint32_t m_SlotsBefore = 0;      // the sovereign's hidden slots before the scene
    int32_t m_DisplayBefore = 0;     // its screen display flag before
};
