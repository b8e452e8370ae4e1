/*
 * Keeps the local player's cities, units, quests and wildlands in one flat list of rows: a header
 * for a category, then its cards, with small unit rows directly after the card they belong to.
 * InitializeEmpireTree fills the list in bulk, while the add functions look for an existing row
 * first, so that adding something twice does not list it twice. New cards pass through
 * InsertEmpireTreeEntry, which finds their place and shows the header; removals pass through
 * RemoveEmpireTreeEntry, which also takes out a card's rows and has an emptied category's header
 * hidden. Grouping rests on row order alone, so an insert must keep that order. Filter and layout
 * are brought up to date by RelayoutEmpireTree, which bulk callers put off by passing 0 for
 * relayout.
 */
#include "game/Screens/MainGameWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Player/ObjectListIterator.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestManager.h"
#include "game/Screens/EmpireTreeEntries.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <new>
#include <vector>

namespace
{

using Base = CEmpireTreeBaseEntryWnd;
using Card = CEmpireTreeLargeEntryWnd;

// The world is reading a saved game: what it restores is listed once the
// load is done, by the fill of the tree.
bool IsWorldLoading()
{
    const CWorld* world = GetWorld();
    // Without a world the answer is false, so a missing world does not by itself block an add.
    return world != nullptr && world->IsLoadingGame != 0;
}

// A unit the tree may list: alive, the local player's, no caravan and no
// guardian a city summoned for its defence.
bool IsListableUnit(const CUnit* unit)
{
    return unit != nullptr && !unit->IsDestroyed() && !unit->IsCaravan() && !unit->IsCityGuardian() &&
           unit->GetOwner() == GetLocalPlayerIndex() && !IsWorldLoading();
}

// The order of the tests decides the colour: a sovereign that is also a champion gets magenta, and
// the unlocked action counts just for units that are neither.
uint32_t CityUnitDotColour(const CUnit& unit)
{
    if (unit.IsSovereign()) {
        return Card::DOT_MAGENTA;
    }
    if (unit.IsChampion()) {
        return Card::DOT_YELLOW;
    }
    return unit.HasUnlockedAction(1) ? Card::DOT_GREEN : Card::DOT_RED;
}

// Unlike in CityUnitDotColour there is no test for a sovereign here, so one that is a member gets
// its colour from the champion and action tests.
uint32_t ArmyMemberDotColour(const CUnit& unit)
{
    if (unit.IsChampion()) {
        return Card::DOT_YELLOW;
    }
    // Action 1 is "BuildTown": the members that can found a city.
    return unit.HasUnlockedAction(1) ? Card::DOT_GREEN : Card::DOT_RED;
}

} // namespace

CCustomListBox* CMainGameWnd::GetEmpireTreeList() const
{
    return GetList(CONTROL_EMPIRE_TREE);
}

void CMainGameWnd::RelayoutEmpireTree()
{
    if (CCustomListBox* tree = GetEmpireTreeList()) {
        // The filter is applied first so that the rows are laid out from its fresh result.
        tree->ApplyFilter();
        tree->LayoutRows();
    }
}

// Appends the headers in ascending category order, which InsertEmpireTreeEntry relies on: it puts
// a card at the end of its category by looking for the header of category + 1. The headers start
// hidden and stay in the list even when hidden, since they mark where a category begins and ends.
void CMainGameWnd::CreateEmpireTreeHeaders()
{
    CCustomListBox* tree = GetEmpireTreeList();
    if (tree == nullptr) {
        return;
    }
    for (int32_t category = Base::CATEGORY_FIRST; category <= Base::CATEGORY_LAST; ++category) {
        if (auto* header = new (std::nothrow) CEmpireTreeCategoryHeaderEntryWnd(tree, category)) {
            tree->AddEntry(header, Base::FILTER_HIDDEN, false);
        }
    }
    // Set before the campaign card is inserted: InsertEmpireTreeEntry calls this function while
    // the flag is false, so setting it later would recurse and add the headers again.
    m_TreeHeadersCreated = true;
    const IGameContext& context = GetGameContext();
    if (context.IsCampaign() && !context.IsTutorialCampaign()) {
        auto* log = new (std::nothrow) Card(tree, Base::CATEGORY_CAMPAIGN, Base::FILTER_HIDDEN, nullptr, nullptr,
                                            nullptr, Base::NO_WILDLANDS, Card::CAMPAIGN_LOG_IMAGE);
        if (log != nullptr) {
            // The card has no unit, city, quest or wildlands to draw on, so it is marked as the
            // log before its first refresh.
            log->SetCampaignLog(1);
            log->Refresh();
            InsertEmpireTreeEntry(log, Base::CATEGORY_CAMPAIGN, 0);
        }
    }
}

void CMainGameWnd::InitializeEmpireTree()
{
    if (GetEmpireTreeList() == nullptr) {
        return;
    }
    if (!m_TreeHeadersCreated) {
        CreateEmpireTreeHeaders();
    }
    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        EchoDebugMessage("Cannot find local player in CMainGameWnd::InitializeEmpireTree()");
        return;
    }
    // Cities go in before units because AddEmpireTreeCityUnit gives up when the city has no card
    // yet. With the order reversed, units standing in a city would be left out of this fill.
    std::vector<CCity*> cities;
    local->GetCities(cities);
    for (CCity* city : cities) {
        AddEmpireTreeCity(city, 0);
        // The reference that came with the list is given back once the city has been added.
        city->Release();
    }
    CObjectListIterator units;
    local->InitUnitIterator(units);
    while (CUnit* unit = units.Next()) {
        if (!unit->IsCaravan()) {
            AddEmpireTreeUnit(unit, 0);
        }
    }
    if (const CQuestManager* quests = local->GetQuestManager()) {
        for (int32_t i = 0; i < quests->GetNumActiveQuests(); ++i) {
            AddEmpireTreeQuest(quests->GetActiveQuest(i), 0);
        }
    }
    const int32_t localIndex = world->LocalPlayerIndex;
    for (CWildlandsInstance* area : world->CopyWildlandsInstances()) {
        // Just areas that are still unconquered and that the local player has visited are listed.
        // AddEmpireTreeWildlands repeats the first test but not the second, so other callers have
        // to decide about the visit themselves.
        if (area != nullptr && area->IsConquered() == 0 && area->HasVisitor(localIndex) != 0) {
            AddEmpireTreeWildlands(area, 0);
        }
    }
    // The adds above all passed 0, so the whole fill costs one relayout here instead of one for
    // each entry.
    RelayoutEmpireTree();
}

// Sorts a unit into one of three cases: in a city it becomes a row under the city's card, as a
// plain member of an army it is left to the army's card, and otherwise it gets a card of its own
// with a row for each member. A unit already listed is just refreshed; its member rows are not
// rebuilt and no relayout is made, whatever the caller passed.
void CMainGameWnd::AddEmpireTreeUnit(CUnit* unit, int32_t relayout)
{
    CCustomListBox* tree = GetEmpireTreeList();
    if (tree == nullptr || !IsListableUnit(unit)) {
        return;
    }
    if (unit->IsInCity()) {
        AddEmpireTreeCityUnit(unit, unit->GetCity(), relayout);
        return;
    }
    // An army passes this test even though it counts as being in one; its members stop here, as
    // they are shown as rows under its card.
    if (unit->IsInArmy() && !unit->IsArmy()) {
        return;
    }
    if (Base* existing = FindEmpireTreeUnit(unit)) {
        existing->Refresh();
        return;
    }
    auto* card = new (std::nothrow)
        Card(tree, Base::CATEGORY_UNITS, Base::FILTER_HIDDEN, unit, nullptr, nullptr, Base::NO_WILDLANDS, nullptr);
    if (card == nullptr) {
        return;
    }
    card->Refresh();
    // A sovereign's card goes directly below the header, other units at the end of the category.
    InsertEmpireTreeEntry(card, Base::CATEGORY_UNITS, unit->IsSovereign() ? 1 : 0);
    const uint32_t count = unit->GetArmyMemberCount();
    for (uint32_t i = 0; i < count; ++i) {
        SmartPtr<CUnit> member;
        member.Attach(unit->GetArmyMember(i));
        if (!member) {
            continue;
        }
        auto* row = new (std::nothrow) CEmpireTreeSmallEntryWnd(tree, card, member.Get());
        if (row == nullptr) {
            continue;
        }
        row->Refresh();
        const uint32_t filter = card->AddChild(row, ArmyMemberDotColour(*member));
        // The row has already joined the card's children, so the card's index plus their number is
        // the place after its earlier siblings. With the card at 5 and two rows at 6 and 7, the
        // new row makes three children and goes in at 8.
        tree->InsertEntry(row, uint32_t(tree->IndexOfEntry(card)) + uint32_t(card->GetChildren().size()), filter,
                          false);
    }
    if (relayout != 0) {
        RelayoutEmpireTree();
    }
}

// Needs the leader to have a large card already. If the leader is not listed, or is itself a small
// row under a city, the cast gives null and nothing changes.
void CMainGameWnd::AddEmpireTreeArmyMember(CUnit* unit, CUnit* armyLeader)
{
    CCustomListBox* tree = GetEmpireTreeList();
    if (tree == nullptr || armyLeader == nullptr || unit == nullptr || unit->IsDestroyed() ||
        unit->IsCityGuardian() || unit->GetOwner() != GetLocalPlayerIndex() || IsWorldLoading()) {
        return;
    }
    auto* card = dynamic_cast<Card*>(FindEmpireTreeUnit(armyLeader));
    if (card == nullptr) {
        return;
    }
    // The unit leaves its own card for a row under its new army's.
    if (Base* own = FindEmpireTreeUnit(unit); own != nullptr && own != card) {
        RemoveEmpireTreeEntry(own);
    }
    auto* row = new (std::nothrow) CEmpireTreeSmallEntryWnd(tree, card, unit);
    if (row == nullptr) {
        return;
    }
    row->Refresh();
    const uint32_t filter = card->AddChild(row, 0);
    // The card's index is looked up after the removal above, which may have shifted the card up
    // the list.
    tree->InsertEntry(row, uint32_t(tree->IndexOfEntry(card)) + uint32_t(card->GetChildren().size()), filter, false);
    RelayoutEmpireTree();
}

// Puts the unit in a row under its city's card, which must exist by now. The tests match those of
// IsListableUnit except that caravans are not turned away here; AddEmpireTreeUnit has already
// dropped them before it hands a unit over.
void CMainGameWnd::AddEmpireTreeCityUnit(CUnit* unit, CCity* city, int32_t relayout)
{
    CCustomListBox* tree = GetEmpireTreeList();
    if (tree == nullptr || city == nullptr || unit == nullptr || unit->IsDestroyed() || unit->IsCityGuardian() ||
        unit->GetOwner() != GetLocalPlayerIndex() || IsWorldLoading()) {
        return;
    }
    Card* card = FindEmpireTreeCity(city);
    if (card == nullptr) {
        return;
    }
    if (Base* existing = FindEmpireTreeUnit(unit)) {
        auto* row = dynamic_cast<CEmpireTreeSmallEntryWnd*>(existing);
        // A row under this very city is kept and refreshed. A row under another card, or a large
        // card, fails this test and is replaced.
        if (row != nullptr && row->GetParentCard() == card) {
            row->Refresh();
            return;
        }
        // A unit that came into the city leaves its card on the map.
        RemoveEmpireTreeEntry(existing);
    }
    auto* row = new (std::nothrow) CEmpireTreeSmallEntryWnd(tree, card, unit);
    if (row == nullptr) {
        return;
    }
    row->Refresh();
    const uint32_t filter = card->AddChild(row, CityUnitDotColour(*unit));
    tree->InsertEntry(row, uint32_t(tree->IndexOfEntry(card)) + uint32_t(card->GetChildren().size()), filter, false);
    if (relayout != 0) {
        RelayoutEmpireTree();
    }
}

void CMainGameWnd::AddEmpireTreeCity(CCity* city, int32_t relayout)
{
    CCustomListBox* tree = GetEmpireTreeList();
    if (tree == nullptr || city == nullptr || city->IsBeingRemoved() ||
        city->GetOwnerPlayerId() != GetLocalPlayerIndex() || IsWorldLoading()) {
        return;
    }
    // A city already listed is refreshed in place, keeping its card and the rows below it.
    if (Card* existing = FindEmpireTreeCity(city)) {
        existing->Refresh();
        return;
    }
    auto* card = new (std::nothrow)
        Card(tree, Base::CATEGORY_CITIES, Base::FILTER_HIDDEN, nullptr, city, nullptr, Base::NO_WILDLANDS, nullptr);
    if (card == nullptr) {
        return;
    }
    card->Refresh();
    InsertEmpireTreeEntry(card, Base::CATEGORY_CITIES, 0);
    if (relayout != 0) {
        RelayoutEmpireTree();
    }
}

void CMainGameWnd::AddEmpireTreeQuest(CQuestData* quest, int32_t relayout)
{
    CCustomListBox* tree = GetEmpireTreeList();
    // A quest in another state than active gets no card, so a call made after it has ended does
    // nothing.
    if (tree == nullptr || quest == nullptr || quest->GetState() != CQuestData::STATE_ACTIVE || IsWorldLoading()) {
        return;
    }
    if (Card* existing = FindEmpireTreeQuest(quest)) {
        existing->Refresh();
        return;
    }
    auto* card = new (std::nothrow)
        Card(tree, Base::CATEGORY_QUESTS, Base::FILTER_HIDDEN, nullptr, nullptr, quest, Base::NO_WILDLANDS, nullptr);
    if (card == nullptr) {
        return;
    }
    card->Refresh();
    InsertEmpireTreeEntry(card, Base::CATEGORY_QUESTS, 0);
    if (relayout != 0) {
        RelayoutEmpireTree();
    }
}

// Wildlands share the quest category and are known by the area's ID, not by pointer: the card is
// built with the ID, and the lookup and the removal use it as the key.
void CMainGameWnd::AddEmpireTreeWildlands(CWildlandsInstance* area, int32_t relayout)
{
    CCustomListBox* tree = GetEmpireTreeList();
    if (tree == nullptr || area == nullptr || area->IsConquered() != 0 || IsWorldLoading()) {
        return;
    }
    if (Card* existing = FindEmpireTreeWildlands(area->GetID())) {
        existing->Refresh();
        return;
    }
    auto* card = new (std::nothrow)
        Card(tree, Base::CATEGORY_QUESTS, Base::FILTER_HIDDEN, nullptr, nullptr, nullptr, area->GetID(), nullptr);
    if (card == nullptr) {
        return;
    }
    card->Refresh();
    InsertEmpireTreeEntry(card, Base::CATEGORY_QUESTS, 0);
    if (relayout != 0) {
        RelayoutEmpireTree();
    }
}

// Places a card within its category and makes the header visible. Say the category's header is at
// 4 and the next header at 7: atTop gives position 5, while the normal case gives 7, which pushes
// the next header down to 8. For the last category no next header is found, the search returns the
// entry count, and the card is appended.
void CMainGameWnd::InsertEmpireTreeEntry(CEmpireTreeLargeEntryWnd* card, int32_t category, int32_t atTop)
{
    CCustomListBox* tree = GetEmpireTreeList();
    if (tree == nullptr || card == nullptr) {
        return;
    }
    // Building the headers on demand lets an add work before InitializeEmpireTree has run, or
    // after ClearEmpireTree has dropped them.
    if (!m_TreeHeadersCreated) {
        CreateEmpireTreeHeaders();
    }
    CEmpireTreeCategoryHeaderEntryWnd* header = nullptr;
    const uint32_t headerIndex = FindEmpireTreeHeader(category, &header);
    if (header != nullptr) {
        // Value 1 never leaves the filter: the header shows folded or not.
        header->SetFilterKey(Base::FILTER_ALWAYS);
    }
    uint32_t position = tree->GetEntryCount();
    if (atTop != 0 && header != nullptr) {
        position = headerIndex + 1;
    } else {
        position = FindEmpireTreeHeader(category + 1, nullptr);
    }
    // The card's filter key is its category number, so folding a category acts on its cards
    // together.
    tree->InsertEntry(card, position, uint32_t(category), false);
}

// Removes a card along with its rows, or a single row, which is first taken off its parent's list
// of children. An entry that is null or not in the list is ignored, so callers can pass on the
// result of a search that found nothing.
void CMainGameWnd::RemoveEmpireTreeEntry(CEmpireTreeBaseEntryWnd* entry)
{
    CCustomListBox* tree = GetEmpireTreeList();
    if (tree == nullptr || entry == nullptr || tree->IndexOfEntry(entry) < 0) {
        return;
    }
    int32_t category = 0;
    if (auto* card = dynamic_cast<Card*>(entry)) {
        // The card's own list of children is left alone during the loop and emptied afterwards,
        // because changing it here would disturb the iteration.
        for (Base* child : card->GetChildren()) {
            child->ReleaseEntry();
            tree->RemoveEntry(child);
        }
        card->ClearChildren();
        // Stays 0 for small rows and headers, whose removal cannot leave a category without cards,
        // so no header update follows for them.
        category = card->GetCategory();
    } else if (auto* row = dynamic_cast<CEmpireTreeSmallEntryWnd*>(entry)) {
        if (Card* parent = row->GetParentCard()) {
            parent->RemoveChild(row);
        }
    }
    entry->ReleaseEntry();
    tree->RemoveEntry(entry);
    // This comes after RemoveEntry because UpdateEmpireTreeHeader scans the list and would
    // otherwise still count the card being removed. During a batch the category is just marked:
    // ten quest cards removed in one walk lead to one scan, not ten.
    if (category > 0 && category < 8) {
        if (m_TreeBatch) {
            m_TreeBatchCategories[category] = true;
        } else {
            UpdateEmpireTreeHeader(category);
        }
    }
}

void CMainGameWnd::RemoveEmpireTreeUnit(CUnit* unit)
{
    if (unit != nullptr) {
        RemoveEmpireTreeEntry(FindEmpireTreeUnit(unit));
    }
}

void CMainGameWnd::RemoveEmpireTreeCity(CCity* city)
{
    if (city != nullptr) {
        RemoveEmpireTreeEntry(FindEmpireTreeCity(city));
    }
}

void CMainGameWnd::RemoveEmpireTreeQuest(CQuestData* quest)
{
    if (quest != nullptr) {
        RemoveEmpireTreeEntry(FindEmpireTreeQuest(quest));
    }
}

void CMainGameWnd::RemoveEmpireTreeWildlands(int32_t areaKey)
{
    // An unknown key gives null from the search, which the removal ignores.
    RemoveEmpireTreeEntry(FindEmpireTreeWildlands(areaKey));
}

// Walks the list once, removing entries that are no longer valid and refreshing the others, then
// settles the headers of the categories that lost a card and lays out the tree. Without a list it
// returns early and leaves the world's refresh request set.
void CMainGameWnd::RefreshEmpireTree()
{
    CCustomListBox* tree = GetEmpireTreeList();
    if (tree == nullptr) {
        return;
    }
    // The headers are settled once at the end of the walk: one scan of the
    // rows a removal would make a mass removal quadratic.
    m_TreeBatch = true;
    uint32_t index = 0;
    // The count is read again on every turn because a removal shortens the list, by more than one
    // when a card takes its rows along.
    while (index < tree->GetEntryCount()) {
        auto* entry = dynamic_cast<Base*>(tree->GetEntry(index));
        if (entry == nullptr) {
            ++index;
            continue;
        }
        if (!entry->IsValid()) {
            RemoveEmpireTreeEntry(entry);
            // The index stays put: the entry after the removed one has moved into its place.
            // Advancing would skip it.
            continue;
        }
        // A member row was refreshed with its card, just before it.
        if (entry->GetEntryKind() != Base::KIND_SMALL) {
            entry->Refresh();
        }
        ++index;
    }
    m_TreeBatch = false;
    for (int32_t category = Base::CATEGORY_FIRST; category <= Base::CATEGORY_LAST; ++category) {
        if (m_TreeBatchCategories[category]) {
            m_TreeBatchCategories[category] = false;
            UpdateEmpireTreeHeader(category);
        }
    }
    RelayoutEmpireTree();
    if (CWorld* world = GetWorld()) {
        world->TreeRefreshRequested.store(0);
    }
}

// Shows the category's header if at least one card belongs to it and hides it otherwise. Small
// rows do not count, as they cannot stand without a card.
void CMainGameWnd::UpdateEmpireTreeHeader(int32_t category)
{
    CCustomListBox* tree = GetEmpireTreeList();
    if (tree == nullptr) {
        return;
    }
    Base* header = nullptr;
    bool holdsCard = false;
    const uint32_t count = tree->GetEntryCount();
    for (uint32_t i = 0; i < count; ++i) {
        auto* entry = dynamic_cast<Base*>(tree->GetEntry(i));
        if (entry == nullptr) {
            continue;
        }
        if (header == nullptr && entry->IsHeaderForCategory(category)) {
            header = entry;
        }
        if (auto* card = dynamic_cast<const Card*>(entry); card != nullptr && card->GetCategory() == category) {
            holdsCard = true;
        }
    }
    if (header == nullptr) {
        return;
    }
    const uint32_t value = holdsCard ? Base::FILTER_ALWAYS : Base::FILTER_HIDDEN;
    // The relayout is made just when the header changes between shown and hidden, so removing one
    // of several cards does not cause one here.
    if (header->GetFilterKey() != value) {
        header->SetFilterKey(value);
        RelayoutEmpireTree();
    }
}

void CMainGameWnd::ResetEmpireTreeCityBonus(CCity* city)
{
    if (Card* card = FindEmpireTreeCity(city)) {
        card->ResetBonusTurn();
    }
}

void CMainGameWnd::ClearEmpireTree()
{
    CCustomListBox* tree = GetEmpireTreeList();
    if (tree == nullptr) {
        return;
    }
    const uint32_t count = tree->GetEntryCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (auto* entry = dynamic_cast<Base*>(tree->GetEntry(i))) {
            // The children are list entries themselves and get their ReleaseEntry on their own
            // turn. The card therefore only forgets them here; releasing them as
            // RemoveEmpireTreeEntry does would release them twice.
            if (auto* card = dynamic_cast<Card*>(entry)) {
                card->ClearChildren();
            }
            entry->ReleaseEntry();
        }
    }
    // The filter values (the categories folded) stay: the list forgets them
    // with its rows.
    const std::vector<uint32_t> filter = tree->GetFilterValues();
    tree->RemoveAllEntries();
    tree->SetFilterValues(filter);
    // The headers went with the other rows, so the next fill or insert has to create them again.
    m_TreeHeadersCreated = false;
}

namespace
{
// The first row of the kind T that answers the test, or null.
template <typename T, typename Test>
T* FindTreeRow(const CCustomListBox* tree, Test test)
{
    if (tree == nullptr) {
        return nullptr;
    }
    const uint32_t count = tree->GetEntryCount();
    for (uint32_t i = 0; i < count; ++i) {
        // The cast gives null for rows of another kind, so the test runs only on rows of type T.
        auto* row = dynamic_cast<T*>(tree->GetEntry(i));
        if (row != nullptr && test(*row)) {
            return row;
        }
    }
    return nullptr;
}
} // namespace

// Returns the base type because a unit may be shown by a large card or by a small row; callers
// that need one of the two cast the result.
CEmpireTreeBaseEntryWnd* CMainGameWnd::FindEmpireTreeUnit(const CUnit* unit) const
{
    // Cards for cities, quests and wildlands are built with a null unit, so a search for null
    // could hit one of them.
    if (unit == nullptr) {
        return nullptr;
    }
    return FindTreeRow<Base>(GetEmpireTreeList(), [unit](const Base& row) { return row.GetUnit() == unit; });
}

CEmpireTreeLargeEntryWnd* CMainGameWnd::FindEmpireTreeCity(const CCity* city) const
{
    if (city == nullptr) {
        return nullptr;
    }
    return FindTreeRow<Card>(GetEmpireTreeList(), [city](const Card& card) { return card.GetCity() == city; });
}

CEmpireTreeLargeEntryWnd* CMainGameWnd::FindEmpireTreeQuest(const CQuestData* quest) const
{
    if (quest == nullptr) {
        return nullptr;
    }
    return FindTreeRow<Card>(GetEmpireTreeList(), [quest](const Card& card) { return card.GetQuest() == quest; });
}

CEmpireTreeLargeEntryWnd* CMainGameWnd::FindEmpireTreeQuestByInstance(int32_t instance) const
{
    return FindTreeRow<Card>(GetEmpireTreeList(), [instance](const Card& card) {
        // The null test comes first because cards for units, cities and wildlands carry no quest.
        return card.GetQuest() != nullptr && card.GetQuest()->GetInstance() == instance;
    });
}

CEmpireTreeLargeEntryWnd* CMainGameWnd::FindEmpireTreeWildlands(int32_t areaKey) const
{
    // Cards that are not for wildlands are built with this value as their key, so searching for it
    // could return an unrelated card.
    if (areaKey == Base::NO_WILDLANDS) {
        return nullptr;
    }
    return FindTreeRow<Card>(GetEmpireTreeList(),
                             [areaKey](const Card& card) { return card.GetWildlandsKey() == areaKey; });
}

// Returns the header's index, or the entry count when the category has none, which as an insert
// position means the end of the list. The out parameter may be null when just the position
// matters; otherwise it is cleared first, so null tells the caller that no header was found.
uint32_t CMainGameWnd::FindEmpireTreeHeader(int32_t category, CEmpireTreeCategoryHeaderEntryWnd** header) const
{
    if (header != nullptr) {
        *header = nullptr;
    }
    const CCustomListBox* tree = GetEmpireTreeList();
    if (tree == nullptr) {
        return 0;
    }
    const uint32_t count = tree->GetEntryCount();
    for (uint32_t i = 0; i < count; ++i) {
        auto* found = dynamic_cast<CEmpireTreeCategoryHeaderEntryWnd*>(tree->GetEntry(i));
        if (found != nullptr && found->IsHeaderForCategory(category)) {
            if (header != nullptr) {
                *header = found;
            }
            return i;
        }
    }
    return count;
}
