// The unit details screen's contents: the header texts, the stats list with
// its sections (backstory, spells, enchantments), the abilities, the worn
// items, the encumbrance bars and the figure.
#include "game/Screens/UnitScreens/UnitDetailsWnd.h"
#include "game/Screens/UnitScreens/UnitScreenStatNames.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/AnimatedSlider.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/RaceType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"
#include "game/Screens/InfoCards/GenericInfoCard.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/UnitEncumbranceInfoCard.h"
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"
#include "game/Screens/RecruitWndEntries.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsHeaderEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsSpellEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsSpellGridEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsTextEntryWnd.h"
#include "game/Spells/SpellDef.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr int32_t UNIT_DETAILS_ATTRIBUTE_GROUPING = 4;   // "UnitDetailsAttribute"
constexpr int32_t UNIT_DETAILS_COMBAT_GROUPING = 5;      // "UnitDetailsCombatStat"
constexpr const char* UNIT_DETAILS_WAGE_ICON = "ResourceBreakdown_UnitWages_Icon.png";

// The creature kinds' words for the race line; "Men" for any other kind.
const char* UnitDetailsCreatureWord(int32_t kind)
{
    switch (kind) {
    case 0:
        return "Beast";
    case 1:
        return "Construct";
    case 2:
        return "Dragon";
    case 3:
        return "Orvane";
    case 5:
        return "Twisted";
    default:
        return "Men";
    }
}

// Free to act: not bound by channelling a spell.
bool IsUnitDetailsUnitFreeToAct(const CUnit& unit)
{
    // A destroyed unit counts as not free either. AddSpellsToStatsList greys the spell cells on
    // this answer.
    return unit.GetChannelingTurns() <= 0 && !unit.IsDestroyed();
}

// The worn item types: a champion's items in their slots with its type's
// equipment for the slots it leaves free; any other unit's equipment. A
// reference each.
void CollectUnitDetailsWornTypes(const CUnit& unit, std::vector<CGameItemType*>& out)
{
    // Works in two passes: the items in a champion's slots come first and note which slots are
    // taken, then the unit's equipment fills in what is left. For a unit that is not a champion no
    // slot is taken, so only repeats of the same type are dropped. The caller must release each
    // type in the vector, as FillWornGrid does.
    const auto* champion = dynamic_cast<const CChampion*>(&unit);
    std::vector<int32_t> takenSlots;
    if (champion != nullptr) {
        for (int32_t slot = 0; slot < 12; ++slot) {
            SmartPtr<CGameItem> item;
            item.Attach(champion->GetEquippedItem(slot));
            CGameItemType* type = item ? item->PeekItemType() : nullptr;
            if (type == nullptr) {
                continue;
            }
            // The slot is noted even if the type is already in the list, so an item found in two
            // slots appears once but blocks both.
            takenSlots.push_back(slot);
            if (std::find(out.begin(), out.end(), type) == out.end()) {
                // The type is only peeked from the item, whose reference ends with this pass of
                // the loop. The list therefore needs a reference of its own.
                type->AddRef();
                out.push_back(type);
            }
        }
    }
    for (uint32_t index = 0; index < unit.GetEquipmentCount(); ++index) {
        CGameItemType* type = unit.GetEquipmentItem(index);
        if (type == nullptr) {
            continue;
        }
        // One taken slot is enough to drop a type: with slot types 2 and 5, it is left out if the
        // champion wears something in 5, even if 2 is free. Types added in this loop do not mark
        // their slots as taken.
        bool covered = std::find(out.begin(), out.end(), type) != out.end();
        for (int32_t slot : type->GetSlotTypeList()) {
            covered = covered || std::find(takenSlots.begin(), takenSlots.end(), slot) != takenSlots.end();
        }
        if (covered) {
            // GetEquipmentItem hands out a reference, unlike the peek above. It is either given
            // back here or passed on to the list, so no AddRef is needed.
            type->Release();
        } else {
            out.push_back(type);
        }
    }
}

template <typename T>
void ReleaseUnitDetailsAll(std::vector<T*>& items)
{
    // Null entries are skipped, and the vector is emptied so that no released pointer can be used
    // again.
    for (T* item : items) {
        if (item != nullptr) {
            item->Release();
        }
    }
    items.clear();
}
} // namespace

void CUnitDetailsWnd::GatherStatNames()
{
    // UpdateStatRows pairs name i with m_StatRows[i] and puts a header before the first stat it
    // meets of each category. The order of the names thus decides which value each row shows and
    // where the headers fall.
    constexpr int32_t categories[] = {UNIT_DETAILS_ATTRIBUTE_GROUPING, UNIT_DETAILS_COMBAT_GROUPING};
    m_StatNames = CollectUnitStatNames(categories, true);
}

const CGameItemType* CUnitDetailsWnd::SelectedEquipmentItemType() const
{
    const CUnitDesignEntryWnd* row = GetSelectedEquipmentRow();
    if (row == nullptr) {
        return nullptr;
    }
    SmartPtr<CGameItem> item;
    // The holder releases the item on return, and the type is handed out without a reference of
    // its own. The caller must not release it.
    item.Attach(row->GetGameItem());
    return item ? item->PeekItemType() : nullptr;
}

// ---- Rows the page owns ----

void CUnitDetailsWnd::DeleteSectionRows()
{
    // Rows are detached from the list before they are deleted, so the list keeps no pointer to
    // them. The two grids are section rows themselves and are deleted in this loop, hence their
    // pointers are set to null at the end. AddEnchantmentsToStatsList relies on that when it tests
    // m_SpellGrid.
    CCustomListGrid* stats = GetStatsList();
    for (CCustomListBoxEntry* row : m_SectionRows) {
        if (stats != nullptr) {
            stats->DetachEntry(row);
        }
        delete row;
    }
    m_SectionRows.clear();
    m_SpellGrid = nullptr;
    m_EnchantmentGrid = nullptr;
}

// Deletes only the stat rows and leaves m_StatNames alone. UpdateStatRows stops at the shorter of
// the two vectors, so it does nothing until rows exist again.
void CUnitDetailsWnd::DeleteStatRows()
{
    CCustomListGrid* stats = GetStatsList();
    for (CInfoCardStatTitleEntryWnd* row : m_StatRows) {
        if (stats != nullptr) {
            stats->DetachEntry(row);
        }
        delete row;
    }
    m_StatRows.clear();
}

void CUnitDetailsWnd::AddSectionRow(CCustomListBoxEntry* row)
{
    if (row == nullptr) {
        return;
    }
    // Ownership is recorded first, so the row is deleted with the others even if there is no list
    // to show it in.
    m_SectionRows.push_back(row);
    if (CCustomListGrid* stats = GetStatsList()) {
        stats->AddEntry(row, 0, false);
    }
}

void CUnitDetailsWnd::AddDetailsHeader(const char* textName)
{
    // A failed allocation passes null, which AddSectionRow ignores; the section then simply has no
    // header.
    AddSectionRow(new (std::nothrow) CUnitDetailsHeaderEntryWnd(GetStatsList(), DetailsText(textName)));
}

// ---- FillDataEntries ----

void CUnitDetailsWnd::FillDataEntries()
{
    if (!m_Unit) {
        EchoDebugMessage("WARNING: CUnitDetailsWnd::FillDataEntries called with NULL unit");
        return;
    }
    FillHeaderTexts();
    FillStatsList();
    FillAbilitiesList();
    // Mode 1 is the details tab, and any other value shows the equipment panel. Without an item
    // both encumbrance bars show the present load.
    if (m_DetailsMode == 1) {
        HideControl(CONTROL_EQUIPMENT_PANEL, true, false);
        SetControlSelected(CONTROL_DETAILS_TAB, true);
        SetControlSelected(CONTROL_EQUIPMENT_TAB, false);
        UpdateEncumbrance(nullptr);
    } else {
        HideControl(CONTROL_EQUIPMENT_PANEL, false, false);
        SetControlSelected(CONTROL_DETAILS_TAB, false);
        SetControlSelected(CONTROL_EQUIPMENT_TAB, true);
        ClearItemPanel();
    }
    for (uint32_t control : {uint32_t(CONTROL_DETAILS_TAB), uint32_t(CONTROL_EQUIPMENT_TAB),
                             uint32_t(CONTROL_TRADE_BUTTON)}) {
        // A read-only page loses both tabs and the trade button, so the mode it was filled with
        // cannot be changed through them.
        HideControl(control, m_ReadOnly != 0, false);
    }
}

void CUnitDetailsWnd::FillHeaderTexts()
{
    CUnit& unit = *m_Unit;
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, unit.GetName().c_str());
    }
    if (GetControl(CONTROL_LEVEL) != nullptr) {
        SetStaticText(CONTROL_LEVEL, std::to_string(unit.GetLevel()).c_str());
    }
    // The race text is refined in steps: the "UnknownRace" text stands if there is no unit type,
    // the creature word replaces it if there is one, and the display name wins if the race type is
    // found. A unit of creature kind 2 whose race is not found shows "Dragon".
    std::string race = DetailsText("UnknownRace");
    if (const CUnitType* type = unit.GetUnitType()) {
        race = UnitDetailsCreatureWord(type->GetCreatureType());
        SmartPtr<CRaceType> raceType;
        raceType.Attach(FindRaceTypeByName(type->GetRaceType().c_str()));
        if (raceType) {
            race = raceType->GetDisplayName();
        }
    }
    if (GetControl(CONTROL_RACE) != nullptr) {
        SetStaticText(CONTROL_RACE, race.c_str());
    }
    std::string wage;
    FormatNumber(wage, unit.GetWages(), 1, false);
    if (GetControl(CONTROL_WAGE) != nullptr) {
        SetStaticText(CONTROL_WAGE, wage.c_str());
    }
    SmartPtr<CToolTipData> card(new (std::nothrow) CGenericInfoCard(UNIT_DETAILS_WAGE_ICON, DetailsText("WageTitle"),
                                                                    DetailsText("WageDescription"), 0));
    // The title and the amount share one card, so the same tip appears over both.
    for (uint32_t control : {uint32_t(CONTROL_WAGE_TITLE), uint32_t(CONTROL_WAGE)}) {
        if (card && GetControl(control) != nullptr) {
            SetControlToolTip(control, card.Get());
        }
    }
}

// ---- The stats list ----

void CUnitDetailsWnd::FillStatsList()
{
    CCustomListGrid* stats = GetStatsList();
    if (stats == nullptr) {
        EchoDebugMessage("WARNING: no Stats ListGrid in CUnitDetailsWnd::FillDataEntries");
    } else if (m_Unit) {
        // The order matters. The list is emptied first, then the old headers, texts and grids are
        // deleted, and only then does UpdateStatRows add the stat rows with new headers. The stat
        // rows themselves are kept in m_StatRows and merely added again.
        stats->RemoveAllEntries();
        DeleteSectionRows();
        UpdateStatRows(true, nullptr);
        if (m_DetailsMode == 1) {
            CUnitDetailsTextEntryWnd* backstory = nullptr;
            const CUnitType* type = m_Unit->GetUnitType();
            if (type != nullptr && !type->GetBackstory().empty()) {
                AddDetailsHeader("BackstoryHeader");
                backstory = new (std::nothrow) CUnitDetailsTextEntryWnd(stats, type->GetBackstory().c_str());
                AddSectionRow(backstory);
            }
            // Spells must come before enchantments, because the enchantment grid picks its size by
            // whether m_SpellGrid exists.
            const bool spells = AddSpellsToStatsList();
            const bool enchantments = AddEnchantmentsToStatsList();
            // The spell grid is stretched only now, when the enchantment section is already in the
            // list and its share of the space is taken.
            if (spells && m_SpellGrid != nullptr) {
                m_SpellGrid->SizeToFreeSpace();
            }
            // With no grid to use up the remaining space, the backstory takes it instead.
            if (backstory != nullptr && !spells && !enchantments) {
                backstory->ExpandToFullHeight();
            }
        }
        stats->LayoutRows();
    }
    // Reached even if the stats list is missing, since the worn items have a control of their own.
    FillWornGrid();
}

void CUnitDetailsWnd::FillWornGrid()
{
    auto* worn = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_WORN_GRID));
    if (worn == nullptr) {
        EchoDebugMessage("WARNING: no Equipment ListGrid in CUnitDetailsWnd::FillDataEntries");
        return;
    }
    worn->RemoveAllEntries();
    if (!m_Unit) {
        return;
    }
    std::vector<CGameItemType*> types;
    CollectUnitDetailsWornTypes(*m_Unit, types);
    for (CGameItemType* type : types) {
        // Clothes, hair and face items are collected like the rest but get no row.
        if (type == nullptr || type->IsClothes() || type->IsHair() || type->IsFaceItem()) {
            continue;
        }
        auto* row = new (std::nothrow) CRecruitWndItemEntry(worn);
        if (row != nullptr) {
            row->SetItemType(type);
            worn->AddEntry(row, 0, false);
        }
    }
    // The references from CollectUnitDetailsWornTypes are given back only after the rows have been
    // built from the types.
    ReleaseUnitDetailsAll(types);
    worn->LayoutRows();
}

// Serves two callers. FillStatsList passes true to put the rows into the list with headers and
// tooltips, and must clear the list beforehand or they would be added twice. SelectItemRow passes
// false to rewrite only the values as they would be with the previewed item; a null preview gives
// the unit's present values.
void CUnitDetailsWnd::UpdateStatRows(bool addRows, const CGameItemType* preview)
{
    if (!m_Unit) {
        return;
    }
    CCustomListGrid* stats = GetStatsList();
    bool attributesHeader = false;
    bool combatHeader = false;
    // FormatUnitStat takes a non-const pointer, hence the cast.
    CGameItemType* previewType = const_cast<CGameItemType*>(preview);
    for (size_t index = 0; index < m_StatNames.size() && index < m_StatRows.size(); ++index) {
        CInfoCardStatTitleEntryWnd* row = m_StatRows[index];
        if (row == nullptr) {
            continue;
        }
        const char* name = m_StatNames[index].c_str();
        SmartPtr<CUnitStatType> type;
        type.Attach(FindUnitStatType(name));
        // An unknown stat name skips its row but not its index, so the later names still match
        // their rows.
        if (!type) {
            continue;
        }
        const std::string value = m_Unit->FormatUnitStat(name, previewType);
        // The formatted text is turned back into a whole number. atoi stops at the first character
        // that is not a digit, so "12.7" gives 12, and text without a leading number gives 0.
        row->SetStatValue(m_Unit->GetStatIcon(type.Get()), type->GetDisplayName().c_str(), std::atoi(value.c_str()),
                          addRows);
        if (!addRows) {
            continue;
        }
        SmartPtr<CToolTipData> card(new (std::nothrow) CUnitStatBreakdownInfoCard(m_Unit.Get(), name));
        row->SetToolTipData(card.Get());
        // Each header is added at most once, just before the first row of its category. The else
        // means one stat brings at most one header: a first stat in both categories gets the
        // attributes header, and the combat header waits for the next combat stat.
        if (!attributesHeader && type->HasCategory(UNIT_DETAILS_ATTRIBUTE_GROUPING)) {
            attributesHeader = true;
            AddDetailsHeader("AttributesHeader");
        } else if (!combatHeader && type->HasCategory(UNIT_DETAILS_COMBAT_GROUPING)) {
            combatHeader = true;
            AddDetailsHeader("CombatStatsHeader");
        }
        if (stats != nullptr) {
            stats->AddEntry(row, 0, false);
        }
    }
}

bool CUnitDetailsWnd::AddSpellsToStatsList()
{
    CCustomListGrid* stats = GetStatsList();
    if (stats == nullptr) {
        EchoDebugMessage("WARNING: CUnitDetailsWnd::AddSpellsToStatsList called with a null pointer to Stats List.");
        return false;
    }
    if (!m_Unit) {
        EchoDebugMessage("WARNING: CUnitDetailsWnd::AddSpellsToStatsList called with a null pointer to Unit.");
        return false;
    }
    std::vector<CSpellDef*> spells;
    m_Unit->GetCastableSpells(spells);
    std::vector<CCustomListBoxEntry*> cells;
    // Worked out once for all cells: a unit that is channelling or destroyed still lists its
    // spells, but greyed.
    const bool greyed = !IsUnitDetailsUnitFreeToAct(*m_Unit);
    for (CSpellDef* spell : spells) {
        if (spell == nullptr) {
            continue;
        }
        // Cells are made without a list, because the grid that will hold them is created only if
        // there is at least one.
        auto* cell = new (std::nothrow) CUnitDetailsSpellEntryWnd(nullptr, spell, spell->GetDisplayName().c_str(),
                                                                  spell->GetImage().c_str(), nullptr);
        if (cell == nullptr) {
            continue;
        }
        if (greyed) {
            cell->SetDisabled(true, true);
        }
        SmartPtr<CToolTipData> card(new (std::nothrow) CSpellDefInfoCard(spell->GetInternalName(), nullptr,
                                                                         m_Unit.Get()));
        cell->SetToolTipData(card.Get());
        cells.push_back(cell);
    }
    // The spells are released before the early return, so a unit whose spells gave no cells does
    // not leak them.
    ReleaseUnitDetailsAll(spells);
    if (cells.empty()) {
        return false;
    }
    m_SpellGrid = AddSpellGridSection("SpellsHeader", cells);
    return m_SpellGrid != nullptr;
}

// Takes charge of the cells in either case: they go into the new grid, or are deleted if no grid
// can be made. Callers must not touch them afterwards. The null result is how both callers learn
// that their section is absent.
CUnitDetailsSpellGridEntryWnd* CUnitDetailsWnd::AddSpellGridSection(const char* header,
                                                                    std::vector<CCustomListBoxEntry*>& cells)
{
    CCustomListGrid* stats = GetStatsList();
    auto* grid = stats != nullptr ? new (std::nothrow) CUnitDetailsSpellGridEntryWnd(stats) : nullptr;
    if (grid == nullptr) {
        for (CCustomListBoxEntry* cell : cells) {
            delete cell;
        }
        cells.clear();
        return nullptr;
    }
    // The header is added only once the grid exists, so a failed allocation leaves no header
    // standing over nothing.
    AddDetailsHeader(header);
    AddSectionRow(grid);
    grid->AddVectorToList(cells);
    return grid;
}

bool CUnitDetailsWnd::AddEnchantmentsToStatsList()
{
    CCustomListGrid* stats = GetStatsList();
    if (stats == nullptr || !m_Unit) {
        return false;
    }
    std::vector<CSpellDef*> spells;
    m_Unit->GetSpells(spells, 1);
    std::vector<CCustomListBoxEntry*> cells;
    for (CSpellDef* spell : spells) {
        if (spell == nullptr) {
            continue;
        }
        auto* cell = new (std::nothrow) CUnitDetailsSpellEntryWnd(nullptr, spell, spell->GetDisplayName().c_str(),
                                                                  spell->GetImage().c_str(), nullptr);
        if (cell == nullptr) {
            continue;
        }
        // Enchantments get a plain card with name and description, whereas the castable spells get
        // a spell card tied to the unit.
        SmartPtr<CToolTipData> card(new (std::nothrow) CGenericInfoCard(spell->GetDisplayName().c_str(),
                                                                        spell->GetDescription().c_str(), 0));
        cell->SetToolTipData(card.Get());
        cells.push_back(cell);
    }
    ReleaseUnitDetailsAll(spells);
    if (cells.empty()) {
        return false;
    }
    m_EnchantmentGrid = AddSpellGridSection("EnchantmentsHeader", cells);
    if (m_EnchantmentGrid == nullptr) {
        return false;
    }
    // If there is a spell grid, this one keeps to its content and leaves the remaining space to
    // the spells, which FillStatsList stretches afterwards. Otherwise this grid takes the free
    // space itself.
    if (m_SpellGrid != nullptr) {
        m_EnchantmentGrid->ShrinkToContent();
    } else {
        m_EnchantmentGrid->SizeToFreeSpace();
    }
    return true;
}

void CUnitDetailsWnd::FillAbilitiesList()
{
    auto* abilities = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ABILITIES));
    if (abilities == nullptr) {
        EchoDebugMessage("WARNING: no Abilities ListGrid in CUnitDetailsWnd::FillDataEntries");
        return;
    }
    // The old rows are removed before the unit is tested, so a page without a unit shows an empty
    // list and not the previous unit's abilities.
    abilities->RemoveAllEntries();
    if (!m_Unit) {
        return;
    }
    std::vector<CAbilityBonusOption*> perks;
    m_Unit->GetDisplayedAbilityBonusOptions(perks);
    for (CAbilityBonusOption* perk : perks) {
        if (perk == nullptr) {
            continue;
        }
        auto* row = new (std::nothrow) CRecruitWndAbilityEntry(abilities, perk, m_Unit.Get());
        if (row != nullptr) {
            abilities->AddEntry(row, 0, false);
        }
    }
    // The unit hands out a reference with each option; they are given back once the rows are made.
    ReleaseUnitDetailsAll(perks);
    abilities->LayoutRows();
}

// ---- Encumbrance and the figure ----

void CUnitDetailsWnd::UpdateEncumbrance(const CGameItemType* item)
{
    CAnimatedSlider* current = Bar(CONTROL_ENCUMBRANCE_BAR);
    CAnimatedSlider* withItem = Bar(CONTROL_ENCUMBRANCE_WITH_ITEM);
    if (current == nullptr || withItem == nullptr || !m_Unit) {
        return;
    }
    float weight = 0.0f;
    float capacity = 0.0f;
    // This first call also fills in weight and capacity for the tooltip. The second passes null
    // for both, so the card describes the present load even while an item is previewed.
    const int32_t now = m_Unit->GetWeightPercent(nullptr, &weight, &capacity);
    const int32_t with = item != nullptr ? m_Unit->GetWeightPercent(const_cast<CGameItemType*>(item), nullptr, nullptr)
                                         : now;
    // The bars are held to 0..100, but the colour is chosen from the unclamped value. With 80 now
    // and 115 with the item, the bars stand at 80 and 100 and both take the over colour; exactly
    // 100 still has the normal one.
    current->SetValueAnimated(std::clamp(now, 0, 100), false);
    withItem->SetValueAnimated(std::clamp(with, 0, 100), false);
    const uint32_t colour = with <= 100 ? BAR_COLOUR : BAR_OVER_COLOUR;
    SetControlTintColor(CONTROL_ENCUMBRANCE_BAR, colour, false);
    SetControlTintColor(CONTROL_ENCUMBRANCE_WITH_ITEM, colour, false);
    SmartPtr<CToolTipData> card(new (std::nothrow) CUnitEncumbranceInfoCard(weight, capacity));
    for (uint32_t control : {uint32_t(CONTROL_ENCUMBRANCE_TITLE), uint32_t(CONTROL_ENCUMBRANCE_ICON),
                             uint32_t(CONTROL_ENCUMBRANCE_WITH_ITEM), uint32_t(CONTROL_ENCUMBRANCE_BAR)}) {
        if (card && GetControl(control) != nullptr) {
            SetControlToolTip(control, card.Get());
        }
    }
}

void CUnitDetailsWnd::RefreshScene(bool fromModelHook)
{
    if (m_Scene == nullptr || !m_Unit) {
        return;
    }
    // The post effect settings are applied again only when the call comes from the model hook.
    if (fromModelHook) {
        m_Scene->ApplyPostEffectSettings();
    }
    m_Scene->ClearCamera();
    m_Scene->SetCutSceneName(SCENE_NAME);
    m_Scene->SetUnit(m_Unit.Get());
    // The idle animation follows the weapon stance, so a change of weapon shows in the figure only
    // after this runs again. Camera, scene, unit and animation are all set before the final
    // RefreshScene.
    m_Scene->SetAnimation(GetEquipIdleAnimation(m_Unit->GetWeaponStance()), -1);
    m_Scene->RefreshScene();
}
