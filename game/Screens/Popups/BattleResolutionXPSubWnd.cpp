/*
 * Collects a battle's outcome as unit records and summed loot, then turns both into list rows on
 * demand. AddUnitRecord and AddLoot only store data; Refresh rebuilds the two unit lists from the
 * records and the loot grid from the sums, so it has to run after them for the new data to show.
 * Loot lives in two parallel arrays of maps, counts and texts, both indexed by category and keyed
 * by name. Initialize binds the controls through SetUpControls, and ReleaseResources drops the
 * rows, records and loot together.
 */
#include "game/Screens/Popups/BattleResolutionXPSubWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/TreasureDef.h"
#include "game/Objects/Unit.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/Popups/BattleResolutionLootEntryWnd.h"
#include "game/Screens/Popups/BattleResolutionXPEntryWnd.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <cmath>
#include <limits>
#include <new>

namespace
{
// Indexed by EControl: a name's position is the control id SetUpControls binds it to, so the order
// must follow the enum.
constexpr const char* XP_SHEET_CONTROL_NAMES[CBattleResolutionXPSubWnd::CONTROL_COUNT] = {
    "Battle_XP_Sheet_Back",      "Battle_XP_Sheet_List",    "Battle_XP_Sheet_List_2", "Battle_Loot_Sheet_Gridlist",
    "Battle_XP_Sheet_Title_1",   "Battle_XP_Sheet_Title_2", "Battle_XP_Sheet_Title_4",
};

// One list for both QueueExtraLayouts and AreExtraLayoutsReady, so the layouts queued and the
// layouts waited for cannot differ.
#define XP_SHEET_ROW_LAYOUTS {CBattleResolutionXPEntryWnd::LAYOUT_FILE, CBattleResolutionLootEntryWnd::LAYOUT_FILE}

constexpr const char* XP_SHEET_GOLD = "Gold";

int32_t XPSheetLocalPlayerIndex()
{
    const CWorld* world = GetWorld();
    // Without a world the index is -1, and Refresh then puts a unit in the own list only if its
    // owner is -1 too.
    return world != nullptr ? world->LocalPlayerIndex : -1;
}

// The running sum's whole part, as the sheet has always counted a
// fractional reward; only positive amounts add (an unsigned count would
// wrap on a negative one), and the sum stops at the largest count.
uint32_t AddXPSheetAmount(uint32_t count, float value)
{
    // The negated comparison turns away NaN as well as zero and negative amounts.
    if (!(value > 0.0f)) {
        return count;
    }
    // A double holds any uint32_t exactly, so the floor drops only the fraction: 10 plus 2.75
    // gives 12. The fraction is not carried to the next call, so adding 0.5 twice to 0 leaves 0.
    const double sum = std::floor(double(count) + double(value));
    // Tested before the cast, because converting a double outside the range of uint32_t is
    // undefined behaviour. Infinity stops here as well.
    if (!(sum < double(std::numeric_limits<uint32_t>::max()))) {
        return std::numeric_limits<uint32_t>::max();
    }
    return uint32_t(sum);
}
} // namespace

CBattleResolutionXPSubWnd::CBattleResolutionXPSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("BattleInitiationXPSubWnd");
    SetLayoutFile(LAYOUT_FILE);
}

CBattleResolutionXPSubWnd::~CBattleResolutionXPSubWnd() = default;

void CBattleResolutionXPSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    classEditFieldWin::Initialize();
}

void CBattleResolutionXPSubWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutsQueued, XP_SHEET_ROW_LAYOUTS);
    if (!HasLayout() || classEditFieldWin::PollResources() == 0) {
        classEditFieldWin::LoadResources();
    }
}

int CBattleResolutionXPSubWnd::PollResources()
{
    // While a row layout is pending the base is not polled at all.
    if (!AreExtraLayoutsReady(XP_SHEET_ROW_LAYOUTS)) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

// Both unit lists are emptied, each record becomes a row in one of them, and each list is laid out
// once after its last row. The records are kept, so a repeated call rebuilds the rows instead of
// doubling them.
void CBattleResolutionXPSubWnd::Refresh()
{
    CCustomListBox* own = GetOwnList();
    CCustomListBox* other = GetOtherList();
    for (CCustomListBox* list : {own, other}) {
        if (list != nullptr) {
            list->Show();
            list->RemoveAllEntries();
        }
    }
    const int32_t local = XPSheetLocalPlayerIndex();
    for (const SUnitRecord& record : m_Records) {
        // The owner is read now, not when the record was added, so a unit that changed hands in
        // between is listed under its present owner. The unit needs no null check because
        // AddUnitRecord stores no null unit.
        CCustomListBox* list = record.unit->GetOwner() == local ? own : other;
        // A layout without one of the lists loses only that side's rows.
        if (list == nullptr) {
            continue;
        }
        // A failed allocation gives null instead of throwing, so one row is left out and the loop
        // goes on.
        auto* row = new (std::nothrow) CBattleResolutionXPEntryWnd(list);
        if (row == nullptr) {
            continue;
        }
        row->SetUnit(record.unit.Get(), record.startHitPoints, record.finalHitPoints, record.experience);
        list->AddEntry(row, 0, false);
    }
    for (CCustomListBox* list : {own, other}) {
        if (list != nullptr) {
            list->LayoutRows();
        }
    }
    FillLootGrid();
}

void CBattleResolutionXPSubWnd::ReleaseResources()
{
    // The rows were built from raw unit pointers, so they go before clearing the records releases
    // the references held on those units.
    for (CCustomListBox* list : {GetOwnList(), GetOtherList(), GetLootGrid()}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    m_Records.clear();
    ResetLoot();
    classEditFieldWin::ReleaseResources();
}

intptr_t CBattleResolutionXPSubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                  uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_MIDDLE_CLICK:
    case MWIN_BUTTON_CLICKED:
    case MWIN_VALUE_CHANGED:
    case 0x8050:
    case 0x8056:
    case 0x8057:
    case MWIN_SLIDER_PASSED_ON:
    case 0x8400:
    case CCustomListBoxEntry::MSG_SELECTED:
        // A loot cell chosen in the grid changes nothing on screen.
        return 1;
    default:
        return 0;
    }
}

void CBattleResolutionXPSubWnd::SetOwnTitle(const char* text)
{
    // Null text blanks the title, and a layout without the control is left alone.
    if (GetControl(CONTROL_OWN_TITLE) != nullptr) {
        SetStaticText(CONTROL_OWN_TITLE, text != nullptr ? text : "");
    }
}

void CBattleResolutionXPSubWnd::SetOpponentTitle(const char* text)
{
    if (GetControl(CONTROL_OPPONENT_TITLE) != nullptr) {
        SetStaticText(CONTROL_OPPONENT_TITLE, text != nullptr ? text : "");
    }
}

void CBattleResolutionXPSubWnd::AddUnitRecord(CUnit* unit, int32_t startHitPoints, int32_t finalHitPoints,
                                              int32_t baseExperience)
{
    if (unit == nullptr) {
        return;
    }
    SUnitRecord record;
    record.unit = unit;
    record.startHitPoints = startHitPoints;
    record.finalHitPoints = finalHitPoints;
    // Worked out once here, so the row shows the gain as it stood when the record was added, even
    // if the unit changes before Refresh.
    record.experience = unit->AdjustExperienceGain(baseExperience, 0, nullptr);
    m_Records.push_back(std::move(record));
}

void CBattleResolutionXPSubWnd::ClearUnitRecords()
{
    // The loot sums are not touched; ResetLoot clears those.
    m_Records.clear();
    EmptyList(GetOwnList());
    EmptyList(GetOtherList());
}

void CBattleResolutionXPSubWnd::ResetLoot()
{
    // Counts and texts are cleared together because FillLootGrid looks up each counted name in the
    // text map of the same category. The grid keeps its rows until it is filled or emptied again.
    for (int32_t category = 0; category < CBattleResolutionLootEntryWnd::CATEGORY_COUNT; ++category) {
        m_LootCounts[category].clear();
        m_LootTexts[category].clear();
    }
}

// Each modifier lands in one category at most, and anything that is neither an item gift nor a
// matching player reward is passed over. Sums build up over calls: treasures giving 50 and then 25
// gold end as one "Gold" entry of 75, with the later treasure's description.
void CBattleResolutionXPSubWnd::AddLoot(const CTreasureDef* treasure, const char* lootName)
{
    if (treasure == nullptr) {
        return;
    }
    const std::string& text = treasure->GetDescription();
    for (int32_t index = 0; index < treasure->GetModifierCount(); ++index) {
        SmartPtr<CDataDefObject> held;
        // The smart pointer holds the modifier for this pass of the loop, so each continue below
        // also lets go of it.
        held.Attach(treasure->GetModifier(index));
        // A null modifier or one of another class fails the cast and is skipped.
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(held.Get());
        if (modifier == nullptr) {
            continue;
        }
        if (modifier->IsGiveItem()) {
            const std::string name = !modifier->Attribute.empty() ? modifier->Attribute
                                                                   : std::string(lootName != nullptr ? lootName : "");
            AddLootCount(CBattleResolutionLootEntryWnd::CATEGORY_ITEM, name, 1, text);
            continue;
        }
        // "Treasury" matches in any letter case and is summed under "Gold", together with a
        // resource whose Attribute is exactly "Gold". Other resource names are used as spelled.
        const bool treasury = platform::EqualsNoCase(modifier->Attribute, "Treasury");
        if (modifier->IsPlayerReward() && (treasury || platform::EqualsNoCase(modifier->ModType, "Resource"))) {
            const std::string name = treasury ? std::string(XP_SHEET_GOLD) : modifier->Attribute;
            // The lookup creates an entry of 0 even when the value turns out not to be positive;
            // FillLootGrid skips zero counts, so no row appears for it.
            uint32_t& count = m_LootCounts[CBattleResolutionLootEntryWnd::CATEGORY_RESOURCE][name];
            count = AddXPSheetAmount(count, modifier->Value);
            m_LootTexts[CBattleResolutionLootEntryWnd::CATEGORY_RESOURCE][name] = text;
        }
    }
    for (int32_t index = 0; index < treasure->GetCityTrophyCount(); ++index) {
        AddLootCount(CBattleResolutionLootEntryWnd::CATEGORY_ABILITY_BONUS, treasure->GetCityTrophy(index), 1, text);
    }
}

uint32_t CBattleResolutionXPSubWnd::GetLootCount(int32_t category, const std::string& name) const
{
    // The range is checked before the category indexes the array, and find is used so that asking
    // for an unknown name adds no entry.
    if (category < 0 || category >= CBattleResolutionLootEntryWnd::CATEGORY_COUNT) {
        return 0;
    }
    const auto found = m_LootCounts[category].find(name);
    return found != m_LootCounts[category].end() ? found->second : 0;
}

CCustomListBox* CBattleResolutionXPSubWnd::GetList(uint32_t control) const
{
    // A control of another class gives null just as a missing one does, so callers need a single
    // check.
    return dynamic_cast<CCustomListBox*>(GetControl(control));
}

// The order matters: names are tied to ids and a layout is made present before
// CreateControlsFromLayout, and the controls are looked up by id only after it.
void CBattleResolutionXPSubWnd::SetUpControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(XP_SHEET_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CBattleResolutionXPSubWnd", XP_SHEET_CONTROL_NAMES, CONTROL_COUNT);
    for (CCustomListBox* list : {GetOwnList(), GetOtherList(), GetLootGrid()}) {
        if (list != nullptr) {
            list->Show();
            list->RemoveAllEntries();
            list->LayoutRows();
        }
    }
    // This text stands until the first FillLootGrid, which blanks it unless there is loot to list.
    if (GetControl(CONTROL_LOOT_LABEL) != nullptr) {
        const std::string label = std::string(GetTableString(STRING_TABLE, "BattleResTab3", 0, 0)) + ":";
        SetStaticText(CONTROL_LOOT_LABEL, label.c_str());
    }
}

void CBattleResolutionXPSubWnd::FillLootGrid()
{
    const bool hasLabel = GetControl(CONTROL_LOOT_LABEL) != nullptr;
    // Blanked first and given its text only when a row is added, so a battle without loot has no
    // heading over an empty grid.
    if (hasLabel) {
        SetStaticText(CONTROL_LOOT_LABEL, " ");
    }
    CCustomListBox* grid = GetLootGrid();
    if (grid == nullptr) {
        return;
    }
    grid->RemoveAllEntries();
    const std::string label = std::string(GetTableString(STRING_TABLE, "BattleResTab3", 0, 0)) + ":";
    for (int32_t category = 0; category < CBattleResolutionLootEntryWnd::CATEGORY_COUNT; ++category) {
        for (const auto& [name, count] : m_LootCounts[category]) {
            if (count == 0) {
                continue;
            }
            auto* row = new (std::nothrow) CBattleResolutionLootEntryWnd(grid);
            if (row == nullptr) {
                continue;
            }
            // The text pointer refers to the string inside m_LootTexts, so it is good only until
            // that entry changes or ResetLoot runs.
            const auto text = m_LootTexts[category].find(name);
            row->SetData(category, name, count, text != m_LootTexts[category].end() ? text->second.c_str() : nullptr);
            grid->AddEntry(row, 0, false);
            if (hasLabel) {
                SetStaticText(CONTROL_LOOT_LABEL, label.c_str());
            }
        }
    }
    grid->LayoutRows();
    grid->SelectFirstEntry();
}

// Accepts null, so ClearUnitRecords can be called before the controls exist.
void CBattleResolutionXPSubWnd::EmptyList(CCustomListBox* list)
{
    if (list != nullptr) {
        list->RemoveAllEntries();
        list->LayoutRows();
    }
}

void CBattleResolutionXPSubWnd::AddLootCount(int32_t category, const std::string& name, uint32_t amount,
                                             const std::string& text)
{
    uint32_t& count = m_LootCounts[category][name];
    // Holds a full count where it is instead of wrapping to 0, for an amount of 1, which is what
    // AddLoot passes in both its calls.
    if (count < std::numeric_limits<uint32_t>::max()) {
        count += amount;
    }
    m_LootTexts[category][name] = text;
}
