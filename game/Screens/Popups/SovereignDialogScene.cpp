/*
 * Stages a player's sovereign in a popup's scene view. HoldSovereign saves the unit's hidden slots
 * and display flag before changing them, and Release writes the saved values back, so a hold has
 * to end in Release, which the destructor also calls. The static helpers keep no state: they
 * prepare a view, choose a pose and play it.
 */
#include "game/Screens/Popups/SovereignDialogScene.h"

#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/World/World.h"

CSovereignDialogScene::~CSovereignDialogScene()
{
    Release();
}

int32_t CSovereignDialogScene::GetAnimationForRelationLevel(int32_t level)
{
    if (level >= 1 && level <= 4) {
        return ANIMATION_IDLE_MAD;
    }
    if (level >= 7 && level <= 11) {
        return ANIMATION_IDLE_HAPPY;
    }
    // Levels 5 and 6 lie between the two ranges and end here, as do 0 and 12.
    return ANIMATION_IDLE;
}

int32_t CSovereignDialogScene::GetAnimationForSpeaker(const CPlayer* speaker)
{
    const CWorld* world = GetWorld();
    if (speaker == nullptr || world == nullptr || world->LocalPlayerIndex < 0) {
        return ANIMATION_IDLE;
    }
    return GetAnimationForRelationLevel(int32_t(speaker->GetRelationLevelWith(world->LocalPlayerIndex)));
}

void CSovereignDialogScene::HoldSovereign(CPlayer& speaker)
{
    // Without this, holding the same sovereign twice would save its already changed state as the
    // one to restore.
    Release();
    m_Sovereign.Attach(speaker.GetSovereign());
    if (!m_Sovereign) {
        return;
    }
    m_SlotsBefore = m_Sovereign->GetHiddenDisplaySlots();
    m_DisplayBefore = m_Sovereign->GetScreenDisplayFlag();
    // OR keeps slots that were hidden already: 0x2 before becomes 0x803, and Release puts back
    // 0x2.
    m_Sovereign->SetHiddenDisplaySlots(m_SlotsBefore | HIDDEN_SLOTS);
    m_Sovereign->SetScreenDisplayFlag(1);
}

void CSovereignDialogScene::Release()
{
    if (!m_Sovereign) {
        return;
    }
    m_Sovereign->SetHiddenDisplaySlots(m_SlotsBefore);
    m_Sovereign->SetScreenDisplayFlag(m_DisplayBefore);
    m_Sovereign.Reset();
    m_SlotsBefore = 0;
    m_DisplayBefore = 0;
}

void CSovereignDialogScene::SetUpView(CUnitSceneViewWindow* view, MWin* owner)
{
    if (view == nullptr) {
        return;
    }
    view->SetOwner(owner);
    view->SetRenderTargetSize(1, 8);
    view->Show();
    view->SetSingleFigure(true);
    view->SetKeepBackground(true);
}

void CSovereignDialogScene::Play(CUnitSceneViewWindow* view, CUnit* unit, int32_t animation)
{
    if (view == nullptr || unit == nullptr) {
        return;
    }
    view->SetCutSceneName(CUT_SCENE_NAME);
    view->SetUnit(unit);
    view->SetAnimation(animation, -1);
    view->RefreshScene();
}
