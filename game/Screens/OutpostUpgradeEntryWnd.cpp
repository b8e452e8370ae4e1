/*
 * Builds a row for an upgrade on offer, with picture, name and info card, and lets its looks
 * follow the list's image state and the unavailable flag. The constructor does all the filling and
 * reads the player only for the building style. OutpostUpgradePicture is a free function because
 * the built list's row uses it too.
 */
#include "game/Screens/OutpostUpgradeEntryWnd.h"

#include "game/Defs/ImprovementType.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/ScreenPictures.h"

#include <string>

namespace
{
constexpr const char* ENTRY_BACK = "Outpost_Upgrade_Entry_Back";
constexpr const char* ENTRY_BUTTON = "Outpost_Upgrade_Entry_Button";
constexpr const char* ENTRY_FRAME = "Outpost_Upgrade_Entry_Frame";
constexpr const char* ENTRY_IMAGE = "Outpost_Upgrade_Entry_Image";
constexpr const char* ENTRY_NAME = "Outpost_Upgrade_Entry_Name_Title";
} // namespace

std::string OutpostUpgradePicture(const CImprovementType& type, const char* style, const char* what)
{
    std::string name = type.GetThumbnail(style);
    // The icon is asked for only when the style has no thumbnail; if both are empty, the empty
    // name goes on to ResolveScreenPicture.
    if (name.empty()) {
        name = type.GetDrawnIcon(style);
    }
    return ResolveScreenPicture(what, name);
}

COutpostUpgradeEntryWnd::COutpostUpgradeEntryWnd(CCustomListBox* list, CImprovementType* type,
                                                 const CPlayer* player)
    : CCustomListBoxEntry(list), m_Type(type)
{
    SetName("OutpostUpgradeEntryWnd");
    SetControlName(ENTRY_BACK, CONTROL_BACK);
    SetControlName(ENTRY_BUTTON, CONTROL_BUTTON);
    SetControlName(ENTRY_FRAME, CONTROL_FRAME);
    SetControlName(ENTRY_IMAGE, CONTROL_IMAGE);
    SetControlName(ENTRY_NAME, CONTROL_NAME);
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // Button, frame and image pass the mouse on to the back, which is why the back alone needs the
    // tooltip below.
    for (uint32_t index : {CONTROL_BUTTON, CONTROL_FRAME, CONTROL_IMAGE}) {
        SetControlMouseTransparent(index, true, false);
    }
    if (!m_Type) {
        return;
    }
    SetStaticText(CONTROL_NAME, m_Type->GetDisplayName().c_str());
    // A null player gives a null style, which selects the type's default art.
    const char* style = player != nullptr ? player->GetBuildingStyle() : nullptr;
    const std::string picture = OutpostUpgradePicture(*m_Type.Get(), style, "COutpostUpgradeEntryWnd");
    if (!picture.empty()) {
        SetPictureFrame(CONTROL_IMAGE, picture.c_str(), true);
    }
    // An upgrade closed to the player names the technology it needs.
    SmartPtr<CImprovementTypeInfoCard> card(new CImprovementTypeInfoCard(m_Type.Get(), true, true, nullptr));
    card->SetRequiredTechMode(true);
    SetControlToolTip(CONTROL_BACK, card.Get());
}

COutpostUpgradeEntryWnd::~COutpostUpgradeEntryWnd() = default;

void COutpostUpgradeEntryWnd::SetImageState(int32_t state)
{
    CCustomListBoxEntry::SetImageState(state);
    // The base handles the row itself; the button has to be told separately. It is null when the
    // layout failed to load.
    if (MWin* button = GetControl(CONTROL_BUTTON)) {
        button->SetImageState(state);
    }
}

void COutpostUpgradeEntryWnd::SetUnavailable(bool unavailable)
{
    // The flag is kept apart from the greying so that IsUnavailable can answer without looking at
    // the controls.
    m_Unavailable = unavailable;
    SetGreyedRecursive(unavailable);
}
