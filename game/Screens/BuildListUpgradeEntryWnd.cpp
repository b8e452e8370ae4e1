#include "game/Screens/BuildListUpgradeEntryWnd.h"

#include "game/Defs/ImprovementType.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/ScreenPictures.h"
#include "game/World/World.h"

#include <string>

namespace
{
constexpr const char* UPGRADE_ENTRY_BACK = "Build_List_Upgrade_Entry_Back";
constexpr const char* UPGRADE_ENTRY_ICON = "Build_List_Upgrade_Entry_Icon";

// The building style the local player's improvements are drawn in; null
// without a world or a local player (the type's default art then).
const char* UpgradeEntryBuildingStyle()
{
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    return local != nullptr ? local->GetBuildingStyle() : nullptr;
}
} // namespace

CBuildListUpgradeEntryWnd::CBuildListUpgradeEntryWnd(CCustomListBox* list, CImprovementType* type, CCity* city,
                                                     uint32_t tint, int32_t infoCard)
    : CCustomListBoxEntry(list), m_Type(type), m_Tint(tint), m_InfoCard(infoCard)
{
    SetName("BuildListUpgradeEntryWnd");
    SetControlName(UPGRADE_ENTRY_ICON, CONTROL_ICON);
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(LAYOUT_NAME))) {
        return;
    }
    if (MWin* back = FindDescendantByName(UPGRADE_ENTRY_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    MWin* icon = GetControl(CONTROL_ICON);
    if (icon == nullptr) {
        return;
    }
    icon->EnableTint(true);
    SetControlTintColor(CONTROL_ICON, tint, false);
    if (m_Type) {
        const std::string picture =
            ResolveScreenPicture("CBuildListUpgradeEntryWnd", m_Type->GetDrawnIcon(UpgradeEntryBuildingStyle()));
        if (!picture.empty()) {
            SetPictureFrame(CONTROL_ICON, picture.c_str(), true);
        }
    }
    if (m_Type) {
        // The caller's flag picks the required-technology mode, as the build
        // list's own rows have it.
        SmartPtr<CImprovementTypeInfoCard> card(new CImprovementTypeInfoCard(m_Type.Get(), true, true, city));
        card->SetRequiredTechMode(m_InfoCard != 0);
        SetControlToolTip(CONTROL_ICON, card.Get());
    }
}

CBuildListUpgradeEntryWnd::~CBuildListUpgradeEntryWnd() = default;
