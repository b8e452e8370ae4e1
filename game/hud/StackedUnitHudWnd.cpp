/*
 * One window with two faces: SetStack writes a count over a tinted crest, SetImmobilized puts a
 * medallion in their place. Both set the visibility of title, crest and medallion afresh, so they
 * can follow each other in any order. Initialize ties the layout's control names to the indices
 * they use.
 */
#include "game/hud/StackedUnitHudWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "game/Player/Player.h"
#include "game/Screens/MedallionBox.h"
#include "game/hud/HUDWndSupport.h"

namespace
{
constexpr const char* IMMOBILIZED_IMAGE = "Imobleized.png";
constexpr const char* IMMOBILIZED_FRAME = "Gfx//Medallions//Medallion_Frame_17.png";
} // namespace

CStackedUnitHudWnd::CStackedUnitHudWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("StackedUnitHudWnd");
    SetLayoutFile("screens//StackedHudWnd.zudedo");
}

void CStackedUnitHudWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // Registered ahead of the layout and its controls, so that the medallion control can be made
    // as a CMedallionBox, the type GetMedallionBox casts to.
    CMedallionBox::RegisterUserType();
    SetControlName("Stack_Hud_Container", CONTROL_CONTAINER);
    SetControlName("Stack_Hud_Crest_Tint", CONTROL_CREST_TINT);
    SetControlName("Stack_Hud_Title", CONTROL_TITLE);
    SetControlName("Stack_Hud_Crest_MedallionBox", CONTROL_MEDALLION);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // Without a container the window keeps the size it had.
    if (MWin* container = GetControl(CONTROL_CONTAINER)) {
        SetSize(uint16_t(container->GetWidth()), uint16_t(container->GetHeight()));
    }
    classEditFieldWin::Initialize();
}

intptr_t CStackedUnitHudWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                           uintptr_t /*data*/)
{
    return HUDWndHandleMessage(message);
}

void CStackedUnitHudWnd::SetStack(uint32_t count, const CPlayer* player)
{
    // Drops the picture an earlier SetImmobilized may have left.
    if (CMedallionBox* medallion = GetMedallionBox()) {
        medallion->ClearImage();
    }
    HideControl(CONTROL_MEDALLION, true, false);
    HideControl(CONTROL_TITLE, false, false);
    HideControl(CONTROL_CREST_TINT, false, false);
    SetStaticTextNumber(CONTROL_TITLE, int64_t(count), false, nullptr);
    SetControlTintColor(CONTROL_CREST_TINT, player != nullptr ? player->GetFactionColor() : NO_PLAYER_GREY, false);
}

void CStackedUnitHudWnd::SetImmobilized()
{
    // Blanks the count of an earlier SetStack, besides hiding it.
    SetStaticText(CONTROL_TITLE, "");
    HideControl(CONTROL_TITLE, true, false);
    HideControl(CONTROL_CREST_TINT, true, false);
    HideControl(CONTROL_MEDALLION, false, false);
    if (CMedallionBox* medallion = GetMedallionBox()) {
        medallion->Initialize();
        medallion->SetImageAndFrame(IMMOBILIZED_IMAGE, IMMOBILIZED_FRAME);
    }
}

CMedallionBox* CStackedUnitHudWnd::GetMedallionBox() const
{
    // Null for a control of another type too, so callers test the result.
    return dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION));
}
