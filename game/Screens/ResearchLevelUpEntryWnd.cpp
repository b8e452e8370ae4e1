/*
 * Builds one unlock row of the level-up popup. The constructor takes a reference on the
 * definition, copies the name, loads the row layout, and then fills the icon and title and picks a
 * tooltip card by the definition's runtime type. If the layout fails to load it stops early,
 * leaving a row that still answers for its definition and title but has no content set.
 */
#include "game/Screens/ResearchLevelUpWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"
#include "game/World/World.h"

#include <new>
#include <string>

namespace
{
constexpr const char* RESEARCH_ENTRY_BACK = "Research_Level_Entry_Back";
constexpr const char* RESEARCH_ENTRY_IMAGE = "Research_Level_Entry_Image";
constexpr const char* RESEARCH_ENTRY_TITLE = "Research_Level_Entry_Title";
} // namespace

CResearchLevelUpEntryWnd::CResearchLevelUpEntryWnd(CCustomListBox* list, CDataDefObject* definition, const char* icon,
                                                   const char* name)
    : CCustomListBoxEntry(list), m_Definition(definition), m_Title(name != nullptr ? name : "")
{
    SetName(WINDOW_NAME);
    // The three names are tied to their control numbers before the layout loads, so the GetControl
    // and Set calls further down can work by number.
    SetControlName(RESEARCH_ENTRY_BACK, CONTROL_BACK);
    SetControlName(RESEARCH_ENTRY_IMAGE, CONTROL_IMAGE);
    SetControlName(RESEARCH_ENTRY_TITLE, CONTROL_TITLE);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    if (MWin* back = GetControl(CONTROL_BACK)) {
        // The size is narrowed to 16 bits, so the back's width and height must each stay within
        // 65535.
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // Only the back gets a tooltip; the picture and title pass the mouse through so that they
    // don't block it.
    SetControlMouseTransparent(CONTROL_IMAGE, true, false);
    SetControlMouseTransparent(CONTROL_TITLE, true, false);
    if (icon != nullptr && icon[0] != '\0') {
        SetPictureFrame(CONTROL_IMAGE, icon, true);
    }
    SetStaticText(CONTROL_TITLE, m_Title.c_str());
    // A unit type shows its card for the local player, only while a world
    // runs (the card computes its stats for that player).
    if (auto* unitType = dynamic_cast<CUnitType*>(m_Definition.Get())) {
        // With no world running a unit type gets no card at all: its branch is already taken, so
        // the later tests are not tried.
        if (const CWorld* world = GetWorld()) {
            SmartPtr<CUnitTypeInfoCard> card(new (std::nothrow)
                                                 CUnitTypeInfoCard(unitType, world->LocalPlayerIndex, nullptr));
            SetControlToolTip(CONTROL_BACK, card.Get());
        }
    } else if (const auto* improvement = dynamic_cast<const CImprovementType*>(m_Definition.Get())) {
        SmartPtr<CImprovementTypeInfoCard> card(new CImprovementTypeInfoCard(improvement, true, true, nullptr));
        SetControlToolTip(CONTROL_BACK, card.Get());
    } else if (const auto* item = dynamic_cast<const CGameItemType*>(m_Definition.Get())) {
        // This is the last kind tested; any other definition, such as a spell, or a null one
        // leaves the row without a tooltip.
        SmartPtr<CItemTypeInfoCard> card(new CItemTypeInfoCard(item, nullptr));
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

CResearchLevelUpEntryWnd::~CResearchLevelUpEntryWnd() = default;
