/*
 * A list row stands for one game definition of any of several kinds. Each setter rejects null,
 * passes the definition to Hold, which sets the title and keeps the definition with its internal
 * name, and then, for the kinds that have one, puts an info card on the back control as tooltip.
 * The stored names later serve sorting by display name and lookup by internal name.
 */
#include "game/Screens/LoreBook/HelpListEntryWnd.h"

#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TechData.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/InfoCards/ResourceHoardInfoCard.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/TechDataInfoCard.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"
#include "game/Screens/LoreBook/HelpWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsRowLayout.h"
#include "game/Spells/SpellDef.h"
#include "game/Triggers/TutorialDef.h"

#include <new>
#include <strings.h>

namespace
{
// Indexed by EControl: the order must follow the enum.
constexpr const char* HELP_LIST_NAMES[CHelpListEntryWnd::CONTROL_COUNT] = {"Lorebook_List_Entry_Back",
                                                                           "Lorebook_List_Entry_Title"};
} // namespace

// Both pointers must be non-null. If the names are plain std::string, the order is by character
// code, so upper case sorts before lower case: "Zeal" comes before "armor".
bool CompareHelpListEntriesByName(const CHelpListEntryWnd* a, const CHelpListEntryWnd* b)
{
    return a->GetDisplayName() < b->GetDisplayName();
}

CHelpListEntryWnd::CHelpListEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    LoadUnitDetailsRow(*this, "CHelpListEntryWnd", LAYOUT_FILE, HELP_LIST_NAMES, CONTROL_COUNT,
                       HELP_LIST_NAMES[CONTROL_BACK]);
    // The title lies over the back, so it lets the mouse through to the control that has the
    // tooltip.
    SetControlMouseTransparent(CONTROL_TITLE, true, false);
}

CHelpListEntryWnd::~CHelpListEntryWnd() = default;

// The definition must not be null, since its internal name is read here; the setters check that
// first. The names are stored even when the title control is missing, so sorting and matching
// don't depend on the layout.
void CHelpListEntryWnd::Hold(CDataDefObject* definition, const std::string& displayName)
{
    m_DisplayName = displayName;
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, m_DisplayName.c_str());
    }
    m_Definition.Reset(definition);
    m_InternalName = definition->GetInternalName();
}

void CHelpListEntryWnd::SetUnitType(CUnitType* type)
{
    if (type == nullptr) {
        return;
    }
    // Holding comes before the card, so a failed allocation costs the row only its tooltip, not
    // its name or definition.
    Hold(type, type->GetDisplayName());
    SmartPtr<CUnitTypeInfoCard> card(new (std::nothrow) CUnitTypeInfoCard(type, -1, nullptr));
    if (card && GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

void CHelpListEntryWnd::SetTechData(CTechData* tech)
{
    if (tech == nullptr) {
        return;
    }
    Hold(tech, tech->GetDisplayName());
    SmartPtr<CTechDataInfoCard> card(new (std::nothrow) CTechDataInfoCard(tech, HelpLocalPlayerIndex(), -1));
    if (card && GetControl(CONTROL_BACK) != nullptr) {
        // Set before the card is handed to the control; the article list describes the technology
        // itself and leaves out its research status.
        card->SetShowStatus(false);
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

void CHelpListEntryWnd::SetSpellDef(CSpellDef* spell)
{
    if (spell == nullptr) {
        return;
    }
    Hold(spell, spell->GetDisplayName());
    // This card is given the spell's internal name, where the other kinds hand over the definition
    // itself.
    SmartPtr<CSpellDefInfoCard> card(new (std::nothrow) CSpellDefInfoCard(spell->GetInternalName(), nullptr, nullptr));
    if (card && GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

void CHelpListEntryWnd::SetImprovementType(CImprovementType* type)
{
    if (type == nullptr) {
        return;
    }
    Hold(type, type->GetDisplayName());
    SmartPtr<CImprovementTypeInfoCard> card(new (std::nothrow) CImprovementTypeInfoCard(type, true, true, nullptr));
    if (card && GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

void CHelpListEntryWnd::SetItemType(CGameItemType* item)
{
    if (item == nullptr) {
        return;
    }
    Hold(item, item->GetDisplayName());
    SmartPtr<CItemTypeInfoCard> card(new (std::nothrow) CItemTypeInfoCard(item, nullptr));
    if (card && GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

void CHelpListEntryWnd::SetResourceType(CResourceType* resource)
{
    if (resource == nullptr) {
        return;
    }
    Hold(resource, resource->GetDisplayName());
    SmartPtr<CResourceHoardInfoCard> card(new (std::nothrow) CResourceHoardInfoCard(resource));
    if (card && GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

// Factions and tutorials get no card, and a tooltip set earlier on the same row is not removed.
void CHelpListEntryWnd::SetTitledDef(CFactionConfig* faction)
{
    if (faction != nullptr) {
        Hold(faction, faction->GetDisplayName());
    }
}

void CHelpListEntryWnd::SetTitledDef(CTutorialDef* tutorial)
{
    if (tutorial != nullptr) {
        // A tutorial is listed and sorted by its title, which takes the place of a display name.
        Hold(tutorial, tutorial->GetTitle());
    }
}

// Case is ignored, so "Iron_Sword" matches "iron_sword". A row that holds no definition yet
// matches nothing, and neither does null or empty text.
bool CHelpListEntryWnd::MatchesInternalName(const char* text) const
{
    return m_Definition && text != nullptr && text[0] != '\0' && strcasecmp(m_InternalName.c_str(), text) == 0;
}
