// The lore book's sections of a unit and the unit's page.
#include "game/Screens/LoreBook/LoreBookUnitSections.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"
#include "game/Screens/LoreBook/LoreBookOneButtonEntry.h"
#include "game/Screens/LoreBook/LoreBookSections.h"
#include "game/Screens/LoreBook/LoreBookSubjectPages.h"
#include "game/Screens/LoreBook/LoreBookWnd.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"
#include "game/Screens/SpellBook/SpellBookSpecialEffectEntry.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Shell/GameGlobals.h"
#include "game/Spells/SpellDef.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace
{
// String table the section headings are looked up in; button texts may name other tables.
constexpr const char* UNIT_SECTIONS_TABLE = "LoreBookWnd";
// Castable spells from which the unit's right page takes the whole page.
constexpr int32_t UNIT_PAGE_SPELLS_FOR_OVERFLOW = 5;

// A negative local index means there is no local player. The test for it comes first, so that an
// owner of -1 is not taken for the local player's.
bool IsLocalUnit(const CUnit& unit)
{
    CWorld* world = GetWorld();
    return world != nullptr && world->LocalPlayerIndex >= 0 && unit.GetOwner() == world->LocalPlayerIndex;
}

// False for an ordinary unit and for a destroyed champion alike, which is why both may be offered
// the rename button.
bool IsUnitChampionInPlay(const CUnit& unit)
{
    return unit.IsChampion() && !unit.IsDestroyed();
}

// A unit is free to act unless it is on its way between places.
bool IsUnitFreeToAct(const CUnit& unit)
{
    return !unit.IsInTransit();
}

// Adds the heading straight to the list. Blocks that must stay together make their heading row
// themselves and go through PlaceSectionRows instead.
void AddUnitSectionHeader(CCustomListBox* list, const char* key)
{
    if (CSpellBookCategoryEntry* header = MakeLoreBookHeaderRow(list, GetGameText(UNIT_SECTIONS_TABLE, key), false)) {
        list->AddEntry(header, 0, false);
    }
}

// The row shows the city's name with no icon and no value. The link is set before the row is
// added, and it is what makes a click open the city's page.
void AddUnitCityRow(CCustomListBox* list, CCity* city)
{
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    (void)hub;
    auto* row = MakeLoreBookValueRow(list, "", city->GetCityName().c_str(), "", nullptr);
    if (row != nullptr) {
        row->SetLinkCity(city, true);
        list->AddEntry(row, 0, false);
    }
}

// The spells the unit may cast now, each held.
std::vector<SmartPtr<CSpellDef>> CollectUnitCastableSpells(const CUnit& unit)
{
    std::vector<CSpellDef*> raw;
    unit.GetCastableSpells(raw);
    std::vector<SmartPtr<CSpellDef>> spells;
    for (CSpellDef* spell : raw) {
        // Each pointer goes into a holder before it is tested, so a spell that fails the test is
        // let go at the end of the pass.
        SmartPtr<CSpellDef> held;
        held.Attach(spell);
        // An availability of 0 drops the spell; any other value keeps it.
        if (held.Get() != nullptr && unit.GetActionAvailability(held.Get(), 1, 0, nullptr, nullptr) != 0) {
            spells.push_back(held);
        }
    }
    return spells;
}
} // namespace

// Works on plain flags, with no unit or world needed. The local player's champion in play (true,
// true, true) gets equip and the card editor but no rename. The local player's ordinary unit
// (false, false, true) gets rename and equip but no card editor.
SLoreBookUnitButtons ChooseLoreBookUnitButtons(bool champion, bool championInPlay, bool localOwner)
{
    SLoreBookUnitButtons buttons;
    buttons.rename = !championInPlay;
    buttons.equip = localOwner;
    buttons.editCard = champion && localOwner;
    return buttons;
}

// A missing window counts as shown, so AddUnitActionsSection adds nothing until the tactical
// window exists and is hidden.
bool IsLoreBookTacticalBattleShown()
{
    const CTacticalWnd* tactical = GetTacticalScreen();
    return tactical == nullptr || !MWin::IsHidden(tactical, true);
}

// Collects the heading and the buttons first and hands them over in one call, because the block
// has to land whole in one of the two lists.
void AddUnitActionsSection(CCustomListBox* list, CCustomListBox* overflow, const CUnit* unit)
{
    if (unit == nullptr || list == nullptr || GetWorld() == nullptr || IsLoreBookTacticalBattleShown()) {
        return;
    }
    const SLoreBookUnitButtons buttons =
        ChooseLoreBookUnitButtons(unit->IsChampion(), IsUnitChampionInPlay(*unit), IsLocalUnit(*unit));
    std::vector<CCustomListBoxEntry*> rows;
    rows.push_back(MakeLoreBookHeaderRow(list, GetGameText(UNIT_SECTIONS_TABLE, "Actions"), true));
    // The action is one of the values CLoreBookWnd::PerformEntryAction switches on. That method
    // acts on the unit the book holds as shown, not on the unit passed here, so the two must be
    // the same. A button that can't be allocated is left out and the others still appear.
    auto addButton = [&](const char* text, int32_t action) {
        if (auto* row = new (std::nothrow) CLoreBookOneButtonEntry(list)) {
            row->SetButton(text, action);
            rows.push_back(row);
        }
    };
    if (buttons.rename) {
        addButton("Rename Unit", CLoreBookWnd::ACTION_RENAME_UNIT);
    }
    if (buttons.equip) {
        addButton(GetGameText("UnitEquipmentWnd", "EquipBtn"), CLoreBookWnd::ACTION_EQUIP_UNIT);
    }
    if (buttons.editCard) {
        addButton(GetGameText("UnitDetailsEquipWnd", "EditInfoCard"), CLoreBookWnd::ACTION_EDIT_INFO_CARD);
    }
    PlaceSectionRows(rows, list, overflow);
}

// The caravan gives city ids, which are looked up in the world one by one; an id without a city
// adds no row. With a home and a partner but no target city, the list gets one heading and two
// rows.
void AddTradesWithSection(const CCaravan* caravan, CCustomListBox* list)
{
    CWorld* world = GetWorld();
    if (caravan == nullptr || list == nullptr || world == nullptr) {
        return;
    }
    SmartPtr<CCity> home;
    home.Attach(world->GetCityByID(caravan->GetHomeCityId()));
    if (home.Get() != nullptr) {
        AddUnitSectionHeader(list, "TradesWith");
        AddUnitCityRow(list, home.Get());
    }
    SmartPtr<CCity> partner;
    partner.Attach(world->GetCityByID(caravan->GetTradeCityId()));
    if (partner.Get() != nullptr) {
        AddUnitCityRow(list, partner.Get());
    }
    SmartPtr<CCity> destination;
    destination.Attach(world->GetCityByID(caravan->GetTargetCityId()));
    // The heading depends on the city being found, so "Destination" never stands over nothing
    // because of an unknown id.
    if (destination.Get() != nullptr) {
        AddUnitSectionHeader(list, "Destination");
        AddUnitCityRow(list, destination.Get());
    }
}

// Sorts the options into two groups in one pass and places each group separately, so strengths may
// stay in the list while weaknesses go to the overflow. A cost of 0 counts as a strength.
void AddUnitStrengthsSection(const CUnit* unit, CCustomListBox* list, CCustomListBox* overflow)
{
    if (unit == nullptr || list == nullptr) {
        return;
    }
    std::vector<CAbilityBonusOption*> raw;
    unit->GetDisplayedAbilityBonusOptions(raw);
    std::vector<CCustomListBoxEntry*> strengths;
    std::vector<CCustomListBoxEntry*> weaknesses;
    for (CAbilityBonusOption* option : raw) {
        SmartPtr<CAbilityBonusOption> held;
        held.Attach(option);
        if (held.Get() == nullptr) {
            continue;
        }
        auto* row = new (std::nothrow)
            CSpellBookSpecialEffectEntry(list, held->GetIcon().c_str(), held->GetDisplayName().c_str(),
                                         held->GetDescription().c_str(), nullptr, 0);
        if (row != nullptr) {
            (held->GetCost() < 0 ? weaknesses : strengths).push_back(row);
        }
    }
    // The pairs carry pointers because the elements of a braced list are const; through the
    // pointer the heading can still be inserted into the original vector. The order here is the
    // order on the page.
    for (const auto& group : {std::make_pair("Strengths", &strengths), std::make_pair("Weaknesses", &weaknesses)}) {
        if (group.second->empty()) {
            continue;
        }
        // Inserted only once the group is known to have rows, so an empty group leaves no heading
        // behind.
        group.second->insert(group.second->begin(),
                             MakeLoreBookHeaderRow(list, GetGameText(UNIT_SECTIONS_TABLE, group.first), false));
        PlaceSectionRows(*group.second, list, overflow);
    }
}

void AddUnitStatsSection(const CUnit* unit, CCustomListBox* list)
{
    if (unit == nullptr || list == nullptr) {
        return;
    }
    AddUnitSectionHeader(list, "Stats");
    // Page order, not numeric order: calculated stats (2), then ability (0), then combat (1).
    for (const int32_t category : {2, 0, 1}) {
        UnitStatTypeList stats;
        GetUnitStatTypesOfCategory(stats, category, 0);
        for (const SmartPtr<CUnitStatType>& stat : stats) {
            if (stat.Get() == nullptr) {
                continue;
            }
            // The internal name is the key both for the value and for the breakdown card below, so
            // the two describe the same stat.
            const std::string value = unit->FormatUnitStat(stat->GetInternalName(), nullptr);
            auto* row = MakeLoreBookValueRow(list, stat->GetIcon().c_str(), stat->GetDisplayName().c_str(),
                                             value.c_str(), nullptr);
            if (row == nullptr) {
                continue;
            }
            // The row carries two tooltips: the stat's description as text, and the breakdown card
            // on the value.
            row->SetTextToolTip(stat->GetDescription().c_str());
            SmartPtr<CToolTipData> card(new (std::nothrow) CUnitStatBreakdownInfoCard(unit, stat->GetInternalName()));
            row->SetValueToolTipData(card.Get());
            list->AddEntry(row, 0, false);
        }
    }
}

// A unit in transit gets no section. Ownership is not tested here; the page asks for this section
// only for the local player's units.
void AddUnitSpellsSection(const CUnit* unit, CCustomListBox* list)
{
    if (unit == nullptr || list == nullptr || !IsUnitFreeToAct(*unit)) {
        return;
    }
    // The heading waits for the first castable spell, so a unit without one gets no empty section.
    bool headed = false;
    // The vector returned by the call lives until the loop ends, so the references into it stay
    // valid.
    for (const SmartPtr<CSpellDef>& spell : CollectUnitCastableSpells(*unit)) {
        if (!headed) {
            AddUnitSectionHeader(list, "Spells");
            headed = true;
        }
        auto* row = MakeLoreBookValueRow(list, spell->GetIconFG().c_str(), spell->GetDisplayName().c_str(), "", nullptr);
        if (row != nullptr) {
            // For this link kind CLoreBookWnd::OnRowSelected tries the object first as a map
            // object and then as a definition.
            row->SetLink(spell.Get(), CSpellBookEffectEntryTemplate::LINK_KIND_OBJECT);
            list->AddEntry(row, 0, false);
        }
    }
}

// Fills the left page first, because rows that spill from it into the overflow grid decide where
// the stats, spells and notes go. A unit without a type leaves the page as it was.
void ShowLoreBookUnitPage(CLoreBookWnd& book, CUnit& unit)
{
    const CUnitType* type = unit.GetUnitType();
    if (type == nullptr) {
        return;
    }
    CWorld* world = GetWorld();
    const int32_t owner = unit.GetOwner();
    std::string kind;
    // Wild and NPC owners are tested before the player lookup, so they get their own titles even
    // where a player record exists for them. An owner that matches nothing leaves the kind empty
    // and the book title untouched.
    if (IsWildCreaturesPlayer(owner)) {
        kind = book.GetString("UnitBestiaryTitle", 0, 0);
    } else if (IsChampNPCPlayer(owner)) {
        kind = book.GetString("UnitNPCTitle", 0, 0);
    } else if (world != nullptr && world->GetPlayer(owner) != nullptr) {
        kind = FormatCheckedText("unit faction title", book.GetString("UnitFactionTitle", 0, 0), "%s",
                                 {SFormatArg::Text(world->GetPlayer(owner)->GetFactionShortName().c_str())});
    }
    if (!kind.empty()) {
        std::string title;
        FormatString(title, "%s %s", book.GetBookTitle().c_str(), kind.c_str());
        book.SetStaticText(CLoreBookWnd::CONTROL_BOOK_TITLE, title.c_str());
    }
    book.SetStaticText(CLoreBookWnd::CONTROL_OBJECT_TITLE, unit.GetName().c_str());
    std::string portrait;
    unit.GetPortraitImage(portrait);
    book.SetContextPicture(portrait.c_str());

    CCustomListBox* left = book.GetLeftGrid();
    CCustomListBox* right = book.GetRightGrid();
    CCustomListBox* overflow = book.GetOverflowGrid();
    const bool localOwner = IsLocalUnit(unit);
    if (left != nullptr) {
        // The overflow grid has to start empty too: its row count is read below to choose the grid
        // for the stats, and old rows would force the wrong choice.
        for (CCustomListBox* grid : {left, right, overflow}) {
            if (grid != nullptr) {
                grid->RemoveAllEntries();
            }
        }
        const char* descriptionHeader = book.GetString("Description", 0, 0);
        book.AddDescriptionBlock(left, descriptionHeader, type->GetDescription().c_str());
        if (!type->GetBackstory().empty()) {
            const int32_t used = left->GetEntryCount() > 0 ? left->GetEntry(0)->GetHeight() : 0;
            CSpellBookCategoryEntry* header = MakeLoreBookHeaderRow(left, book.GetString("Backstory", 0, 0), false);
            int32_t headerHeight = 0;
            if (header != nullptr) {
                headerHeight = header->GetHeight();
                left->AddEntry(header, 0, false);
            }
            // The height is held at 0 or above. At 0 AddTextRow sets no fit height at all.
            book.AddTextRow(left, type->GetBackstory(), std::max(left->GetHeight() - used - headerHeight, 0), false,
                            false);
        }
        // In a single-player game the section may appear for other owners' units; in multiplayer
        // only for the local player's. ChooseLoreBookUnitButtons then narrows the buttons by
        // owner.
        const bool actionsAllowed = world != nullptr && (!GetGameContext().IsMultiplayer() || localOwner);
        if (actionsAllowed && !unit.IsArmy() && unit.GetTroopCount(0) == 1) {
            AddUnitActionsSection(left, overflow, &unit);
        }
        if (unit.IsCaravan()) {
            // Should the cast fail, the null caravan is turned away inside the section.
            AddTradesWithSection(dynamic_cast<const CCaravan*>(&unit), left);
        }
        AddUnitStrengthsSection(&unit, left, overflow);
        left->LayoutEntries();
    }
    // With at least one of the two grids present, the choice below always yields a grid, so it is
    // used without a null test.
    if (right == nullptr && overflow == nullptr) {
        return;
    }
    // Counted only for units that will get a spells section; for others it stays 0 and does not
    // push the page into the overflow grid.
    int32_t castable = 0;
    if (IsUnitFreeToAct(unit) && localOwner) {
        castable = int32_t(CollectUnitCastableSpells(unit).size());
    }
    CCustomListBox* grid = nullptr;
    // Rows spilled from the left page settle it. Otherwise the spell count does: with both grids
    // present, 4 castable spells use the right grid and 5 use the overflow grid. A missing grid
    // leaves the other one.
    if (overflow != nullptr && overflow->GetEntryCount() > 0) {
        grid = overflow;
    } else if (right != nullptr && (overflow == nullptr || castable < UNIT_PAGE_SPELLS_FOR_OVERFLOW)) {
        grid = right;
    } else {
        grid = overflow;
    }
    if (grid == overflow) {
        // Showing the overflow grid does not hide the right one, so that is done here, along with
        // the picture and its frame. ResetPage undoes all of this for the next page.
        book.ShowOverflowGrid(true);
        if (right != nullptr) {
            right->Hide();
        }
        book.SetContextImageHidden(1);
    }
    grid->Show();
    AddUnitStatsSection(&unit, grid);
    if (localOwner) {
        AddUnitSpellsSection(&unit, grid);
    }
    if (!type->GetOtherNotes().empty()) {
        AddUnitSectionHeader(grid, "Notes");
        // Laid out before the heights are added up, so the notes get what is left under the rows.
        // In a grid 500 high, rows of 380 leave 120; rows of 520 give 0 and therefore no fit
        // height.
        grid->LayoutEntries();
        int32_t used = 0;
        for (uint32_t index = 0; index < grid->GetEntryCount(); ++index) {
            used += grid->GetEntry(index)->GetHeight();
        }
        book.AddTextRow(grid, type->GetOtherNotes(), std::max(grid->GetHeight() - used, 0), false, false);
    }
    grid->LayoutEntries();
}
