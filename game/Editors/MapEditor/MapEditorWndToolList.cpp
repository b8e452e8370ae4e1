// The map editor window's tool list: one entry per thing the current tool
// places (terrain types, stamps, object types, start slots, triggers and
// restrictions), the chosen entry handed to the view, and the spawn
// options of the tools that spawn things.

#include "game/Editors/MapEditor/MapEditorWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/Spinner.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/WildlandsType.h"
#include "game/Editors/MapEditor/MapEditorListEntryWnd.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"

#include <string>
#include <strings.h>
#include <vector>

namespace
{
constexpr const char* TOOL_LIST_STAMP_ICON = "Game/Gfx/stamp_icon.png";
// The quests the editor places are those filed under this category.
constexpr int32_t TOOL_LIST_QUEST_CATEGORY = 7;
// Slots are stored as 0 to 7 and shown as 1 to 8; the entry's value, not its number in the title,
// goes to the view.
constexpr int32_t TOOL_LIST_START_SLOTS = 8;
// Also the first value of the essence entries, which BuildTileModifierList numbers straight after
// the plain modifiers: 0 to 7 are modifiers and 8 to 16 are essence levels 1 to 9.
constexpr int32_t TOOL_LIST_TILE_MODIFIERS = 8;
constexpr int32_t TOOL_LIST_ESSENCE_LEVELS = 9;
constexpr int32_t TOOL_LIST_RATINGS = 10;
constexpr int32_t TOOL_LIST_WANDER_RADII = 20;
constexpr int32_t TOOL_LIST_SPAWN_COUNTS = 20;
constexpr int32_t TOOL_LIST_LEVELS = 10;
// The spawn-options panel's texts (the spinners' controls are the
// window's).
constexpr uint32_t TOOL_LIST_SPAWN_TITLE = 70;
constexpr uint32_t TOOL_LIST_RATING_TITLE = 73;
constexpr uint32_t TOOL_LIST_WANDER_TITLE = 76;
constexpr uint32_t TOOL_LIST_OWNER_TITLE = 79;
constexpr uint32_t TOOL_LIST_COUNT_TITLE = 82;
constexpr uint32_t TOOL_LIST_LEVEL_TITLE = 85;

// The shown name: the display name, else the internal name.
std::string ToolListShownName(const std::string& displayName, const CDataDefObject* definition)
{
    // The definition is read without a null check once the display name is empty, so callers test
    // it before they ask for a name.
    return !displayName.empty() ? displayName : std::string(definition->GetInternalName());
}

// Orders entries by title without regard to case. An entry that is not one of this editor's list
// entries compares equal to everything, so it is not moved by its title.
int ToolListCompareTitles(CCustomListBoxEntry* a, CCustomListBoxEntry* b)
{
    const auto* first = dynamic_cast<const CMapEditorListEntryWnd*>(a);
    const auto* second = dynamic_cast<const CMapEditorListEntryWnd*>(b);
    if (first == nullptr || second == nullptr) {
        return 0;
    }
    return strcasecmp(first->GetTitle().c_str(), second->GetTitle().c_str());
}

// Decides which spinner rows ShowSpawnOptions shows and which values the two setters below write.
// Wander radius, spawn count and level all go by this test, so those places have to keep using the
// same one.
bool ToolListKindWanders(int32_t kind)
{
    return kind == MapEditorToolKind::NPC || kind == MapEditorToolKind::CREATURE;
}

// Improvements have an owner but neither wander nor have a count row or a level, which makes this
// set wider by one kind than the wandering one.
bool ToolListKindHasOwner(int32_t kind)
{
    return kind == MapEditorToolKind::IMPROVEMENT || ToolListKindWanders(kind);
}

// "<label> <n>", the form of the numbered spinner entries.
std::string ToolListNumbered(const char* label, int32_t number)
{
    // A null label counts as empty, because building a std::string from a null pointer is
    // undefined. "Radius" and 3 give "Radius 3"; a null label and 3 give " 3".
    return std::string(label != nullptr ? label : "") + " " + std::to_string(number);
}
} // namespace

// Runs in three steps: the kind's builder fills the list, the spawn options are filled for kinds
// that have them, then an entry is chosen. The choice comes last because choosing an entry of a
// spawning tool resets the spinners, which must hold their texts by then.
void CMapEditorWnd::RebuildToolList(int32_t value)
{
    if (m_ListBox == nullptr || m_View == nullptr) {
        return;
    }
    // The kind is read from the view here, while ShowSpawnOptions, OnListSelection and
    // HandListEntryToView go by m_ToolKind. The two have to agree before this is called, or the
    // list of one tool gets the options of another.
    const int32_t kind = m_View->GetToolKind();
    // Stays null for kinds that spawn nothing with options; the options panel's texts and spinners
    // are then left untouched.
    const char* options = nullptr;
    switch (kind) {
    case MapEditorToolKind::LAND:
    case MapEditorToolKind::MOUNTAIN:
    case MapEditorToolKind::CLIFF:
    case MapEditorToolKind::BEACH:
    case MapEditorToolKind::WATER:
    case MapEditorToolKind::FOREST:
        BuildTerrainList(kind);
        break;
    case MapEditorToolKind::STAMP:
        BuildStampList();
        break;
    case MapEditorToolKind::ENVIRONMENT:
        BuildEnvironmentList();
        break;
    case MapEditorToolKind::SHARD:
        BuildShardList();
        break;
    case MapEditorToolKind::GOODIE_HUT:
        BuildGoodieHutList();
        options = "ToolOptionsGoodieHuts";
        break;
    case MapEditorToolKind::QUEST:
        BuildQuestList();
        options = "ToolOptionsQuest";
        break;
    case MapEditorToolKind::RESOURCE:
        BuildResourceList();
        break;
    case MapEditorToolKind::IMPROVEMENT:
        BuildImprovementList();
        options = "ToolOptionsImprovements";
        break;
    case MapEditorToolKind::NPC:
        BuildUnitList(kind);
        options = "ToolOptionsNPC";
        break;
    case MapEditorToolKind::CREATURE:
        BuildUnitList(kind);
        options = "ToolOptionsCreature";
        break;
    case MapEditorToolKind::PROP:
        BuildPropList();
        break;
    case MapEditorToolKind::START_POINT:
        BuildStartPointList();
        break;
    case MapEditorToolKind::MINOR_FACTION:
        BuildMinorFactionList();
        break;
    case MapEditorToolKind::TILE_MODIFIER:
        BuildTileModifierList();
        break;
    case MapEditorToolKind::WILDLANDS:
        BuildWildlandsList();
        break;
    case MapEditorToolKind::TRIGGERS:
    case MapEditorToolKind::RESTRICTIONS:
        // Without a world's trigger manager the list stays as it is, and so
        // does its choice: an entry of another tool's list is no trigger.
        if (GetTriggerManager() == nullptr) {
            return;
        }
        if (kind == MapEditorToolKind::TRIGGERS) {
            BuildTriggerList();
        } else {
            BuildRestrictionList();
        }
        break;
    default:
        return;
    }
    if (options != nullptr) {
        ShowSpawnOptions(GetString(options, 0, 0));
    }
    // A terrain list of one type is no list: nothing to choose.
    if (m_ListEntries.empty()) {
        return;
    }
    // The value -1 means no particular entry was asked for, although it is also the value of the
    // random and new entries. A choice the builder already made, as the trigger and restriction
    // builders do, is kept.
    if (value != -1) {
        m_ListBox->SelectEntryById(value, true);
    } else if (m_ListBox->GetSelectedEntry() == nullptr) {
        m_ListBox->SelectFirstEntry();
    }
}

// Every builder that makes a new list comes through here, by way of BeginToolList or directly.
// After it, pointers to earlier entries are dangling, so nobody may hold one across a rebuild.
void CMapEditorWnd::ClearToolList()
{
    if (m_ListBox != nullptr) {
        m_ListBox->RemoveAllEntries();
    }
    // The list box has let go of its rows, but an entry may still name an owner list. That list is
    // told to forget the entry before the delete, so that it keeps no pointer to freed memory.
    for (CMapEditorListEntryWnd* entry : m_ListEntries) {
        if (CCustomListBox* list = entry->GetOwnerList()) {
            list->ForgetEntry(entry);
        }
        delete entry;
    }
    m_ListEntries.clear();
    // The remembered value is an index into the stamp list just thrown away; BuildStampList sets
    // it again if the editable stamp is still there.
    m_EditableStampEntry = -1;
}

// First sets what is special to the tool kind (an index, a width, a start slot, a selected
// trigger), then hands kind and definition to the view. Kinds with no case of their own, such as
// stamps, shards and props, need just that last step.
void CMapEditorWnd::OnListSelection(int32_t value)
{
    CMapEditorViewWindow* view = m_View;
    if (view == nullptr || m_ListBox == nullptr) {
        return;
    }
    // Entries are found by their value, so values within one list have to differ. An entry of a
    // foreign type or an unknown value ends the call with the view unchanged.
    auto* entry = dynamic_cast<CMapEditorListEntryWnd*>(m_ListBox->FindEntryById(value));
    if (entry == nullptr) {
        return;
    }
    // Attach adopts the reference GetDataObject returns instead of adding another, so it is given
    // back on each way out of the function.
    SmartPtr<CDataDefObject> data;
    data.Attach(entry->GetDataObject());
    // Null for entries without a definition and for definitions that are no terrain; the terrain
    // cases below test it before they touch the brush.
    const auto* terrain = dynamic_cast<const CTerrainType*>(data.Get());
    switch (m_ToolKind) {
    case MapEditorToolKind::ENVIRONMENT:
        view->SetEnvironmentIndex(value);
        break;
    case MapEditorToolKind::MOUNTAIN:
        // In the mountain list the value serves twice: the entry's position is passed on as the
        // range width, while the terrain index is taken from the definition. The third entry gives
        // width value 2 whatever its terrain index is.
        view->SetMountainRangeWidth(value);
        if (terrain != nullptr) {
            view->SetTerrainTypeIndex(terrain->GetTerrainIndex());
        }
        break;
    case MapEditorToolKind::LAND:
    case MapEditorToolKind::CLIFF:
    case MapEditorToolKind::BEACH:
    case MapEditorToolKind::WATER:
    case MapEditorToolKind::FOREST:
        // The entry's value is just its position in the filtered list, so the terrain index has to
        // come from the definition.
        if (terrain != nullptr) {
            view->SetTerrainTypeIndex(terrain->GetTerrainIndex());
        }
        break;
    case MapEditorToolKind::START_POINT:
        view->SetStartLocationChoice(value);
        break;
    case MapEditorToolKind::GOODIE_HUT:
    case MapEditorToolKind::QUEST:
    case MapEditorToolKind::IMPROVEMENT:
    case MapEditorToolKind::NPC:
    case MapEditorToolKind::CREATURE:
        // Rating, radius, owner, count and level set for the entry chosen before are not carried
        // over to the new one.
        ResetSpawnOptions();
        break;
    case MapEditorToolKind::TRIGGERS:
        // The value -1 belongs to the first row, the one that creates a new trigger; choosing it
        // opens the dialog instead of selecting anything on the map.
        if (value == -1) {
            OpenNewTriggerDialog();
        } else {
            const CTriggerManager* triggers = GetTriggerManager();
            // Without a trigger manager the kind is passed as -1, and the selection is still
            // recorded. The tiles are redrawn after the selection is set, so that the drawing can
            // go by the new one.
            view->SetSelectedTrigger(value, triggers != nullptr ? triggers->GetTriggerKind(value) : -1);
            view->RedrawTriggerTiles();
        }
        break;
    case MapEditorToolKind::RESTRICTIONS:
        if (value == -1) {
            OpenNewRestrictionDialog();
        } else {
            const CTriggerManager* triggers = GetTriggerManager();
            view->SetSelectedRestriction(value, triggers != nullptr ? triggers->GetRestrictionKind(value) : -1);
            view->RedrawRestrictionTiles();
        }
        break;
    case MapEditorToolKind::TILE_MODIFIER:
        view->SetTileModifierIndex(value);
        break;
    default:
        break;
    }
    HandListEntryToView(entry);
}

// The entry is recorded in m_ListEntries as soon as it exists, so ClearToolList deletes it even if
// the caller never adds it to the list box. Callers must not delete it themselves.
CMapEditorListEntryWnd* CMapEditorWnd::CreateListEntry(const char* icon, const char* title)
{
    if (m_ListBox == nullptr) {
        return nullptr;
    }
    auto* entry = new CMapEditorListEntryWnd(m_ListBox);
    entry->SetIcon(icon);
    entry->SetTitle(title);
    m_ListEntries.push_back(entry);
    return entry;
}

// Fills the rows by m_ToolKind and hides those the kind has no use for. The position of each text
// is part of the contract: SetSpawnOptionSpinners and ResetSpawnOptions turn values into these
// same positions, so adding or moving an entry here means changing them too.
void CMapEditorWnd::ShowSpawnOptions(const char* title)
{
    SetStaticText(CONTROL_TOOL_OPTIONS_TITLE, title != nullptr ? title : "");
    SetStaticText(TOOL_LIST_SPAWN_TITLE, GetString("ToolOptionsSpawnOptions", 0, 0));
    SetStaticText(TOOL_LIST_RATING_TITLE, GetString("ToolOptionsSpawnRatingOverride", 0, 0));
    FillSpinner(CONTROL_SPAWN_ON,
                {GetString("ToolOptionsSpawnOnStart", 0, 0), GetString("ToolOptionsSpawnOnLevelReached", 0, 0)});

    const char* ratingLabel = GetString("SpawnRating", 0, 0);
    // Entry 0 stands for no override and entry n for rating n, so a rating can be used as the
    // index directly: rating 4 is entry 4, and the last entry is 10.
    std::vector<std::string> ratings;
    // A hut without a rating of its own rolls one; the others take their
    // type's.
    ratings.emplace_back(GetString(m_ToolKind == MapEditorToolKind::GOODIE_HUT ? "RandomSpawnRating"
                                                                                 : "DefaultSpawnRating",
                                   0, 0));
    for (int32_t rating = 1; rating <= TOOL_LIST_RATINGS; ++rating) {
        ratings.push_back(ToolListNumbered(ratingLabel, rating));
    }
    FillSpinner(CONTROL_SPAWN_RATING, ratings);

    if (ToolListKindWanders(m_ToolKind)) {
        SetStaticText(TOOL_LIST_WANDER_TITLE, GetString("WanderRadius", 0, 0));
        // Two entries come before the numbered radii, so the index is the radius plus one: -1
        // (left to the AI) is entry 0, 0 is entry 1, and radius 5 is entry 6.
        std::vector<std::string> radii = {GetString("AIControlled", 0, 0), GetString("NoWanderRadius", 0, 0)};
        const char* radiusLabel = GetString("WanderRadius", 0, 0);
        for (int32_t radius = 1; radius <= TOOL_LIST_WANDER_RADII; ++radius) {
            radii.push_back(ToolListNumbered(radiusLabel, radius));
        }
        // The row may still be hidden from a tool that does not wander, so it is shown again
        // before it is filled.
        HideControl(CONTROL_WANDER_RADIUS, false, false);
        FillSpinner(CONTROL_WANDER_RADIUS, radii);
    } else {
        SetStaticText(TOOL_LIST_WANDER_TITLE, " ");
        HideControl(CONTROL_WANDER_RADIUS, true, false);
    }

    if (ToolListKindHasOwner(m_ToolKind)) {
        SetStaticText(TOOL_LIST_OWNER_TITLE, GetString("ObjectOwner", 0, 0));
        std::vector<std::string> owners;
        // Improvements have no default owner. Owner 0 is therefore entry 0 for them, but entry 1
        // for units, where entry 0 means owner -1. Both show it as player 1.
        if (m_ToolKind != MapEditorToolKind::IMPROVEMENT) {
            owners.emplace_back(GetString("DefaultOwner", 0, 0));
        }
        const char* ownerFormat = GetString("OwnerFormatString", 0, 0);
        // The number of owner entries follows this count. If it is 0, the spinner of an
        // improvement stays empty and that of a unit holds just the default owner.
        const int32_t players = CountSovereignUnitTypes(1);
        for (int32_t player = 1; player <= players; ++player) {
            owners.push_back(FormatCheckedText("map editor owner entry", ownerFormat, "Player %d",
                                               {SFormatArg::Int(player)}));
        }
        HideControl(CONTROL_OWNER, false, false);
        FillSpinner(CONTROL_OWNER, owners);
    } else {
        SetStaticText(TOOL_LIST_OWNER_TITLE, " ");
        HideControl(CONTROL_OWNER, true, false);
    }

    // These two lists start at 1 with no default entry before it, so the index is the value minus
    // one: a count of 20 is entry 19 and level 10 is entry 9.
    if (ToolListKindWanders(m_ToolKind)) {
        SetStaticText(TOOL_LIST_COUNT_TITLE, GetString("SpawnCount", 0, 0));
        const char* countFormat = GetString("SpawnCountFormat", 0, 0);
        std::vector<std::string> counts;
        for (int32_t count = 1; count <= TOOL_LIST_SPAWN_COUNTS; ++count) {
            counts.push_back(
                FormatCheckedText("map editor spawn count", countFormat, "%d", {SFormatArg::Int(count)}));
        }
        HideControl(CONTROL_SPAWN_COUNT, false, false);
        FillSpinner(CONTROL_SPAWN_COUNT, counts);

        SetStaticText(TOOL_LIST_LEVEL_TITLE, GetString("Level", 0, 0));
        const char* levelFormat = GetString("LevelFormat", 0, 0);
        std::vector<std::string> levels;
        for (int32_t level = 1; level <= TOOL_LIST_LEVELS; ++level) {
            levels.push_back(FormatCheckedText("map editor level", levelFormat, "%d", {SFormatArg::Int(level)}));
        }
        HideControl(CONTROL_LEVEL, false, false);
        FillSpinner(CONTROL_LEVEL, levels);
    } else {
        SetStaticText(TOOL_LIST_COUNT_TITLE, " ");
        HideControl(CONTROL_SPAWN_COUNT, true, false);
        SetStaticText(TOOL_LIST_LEVEL_TITLE, " ");
        HideControl(CONTROL_LEVEL, true, false);
    }
}

// Compares exactly, case included, and stops at the first match. When nothing matches, the list's
// choice and the view's definition both stay as they were.
void CMapEditorWnd::SelectEntryByName(const char* name)
{
    if (m_ListBox == nullptr || name == nullptr || name[0] == '\0') {
        return;
    }
    for (CMapEditorListEntryWnd* entry : m_ListEntries) {
        if (entry->GetDataName() == name) {
            // The choice is made quietly and the view is told directly below. Going through
            // OnListSelection instead would reset the spawn options, which would lose the values
            // of the object just picked.
            m_ListBox->SetSelectedEntry(entry, false, false);
            m_ListBox->ScrollToEntry(entry);
            HandListEntryToView(entry);
            return;
        }
    }
}

// Passes on the tool kind and the definition, but none of the per-kind values OnListSelection
// sets. For a start point or a tile modifier, whose entries have no definition, the caller has to
// give the view the value itself.
void CMapEditorWnd::SelectEntryByValue(int32_t value)
{
    if (m_ListBox == nullptr) {
        return;
    }
    auto* entry = dynamic_cast<CMapEditorListEntryWnd*>(m_ListBox->FindEntryById(value));
    if (entry == nullptr) {
        return;
    }
    m_ListBox->SetSelectedEntry(entry, false, false);
    m_ListBox->ScrollToEntry(entry);
    HandListEntryToView(entry);
}

// The scroll depends on the list box reporting that it chose something, so an empty list is left
// alone.
void CMapEditorWnd::SelectFirstListEntry()
{
    if (m_ListBox == nullptr) {
        return;
    }
    if (m_ListBox->SelectFirstEntry()) {
        m_ListBox->ScrollToEntry(m_ListBox->GetSelectedEntry());
    }
}

// Goes in two passes: the spinners are moved first, then the picked values are written to the
// view. The order matters because each spinner's notification writes a value of its own; reversed,
// those would overwrite the picked ones.
void CMapEditorWnd::SetSpawnOptionSpinners(int32_t spawnOn, int32_t rating, int32_t wanderRadius, int32_t owner,
                                           int32_t count, int32_t level)
{
    CMapEditorViewWindow* view = m_View;
    if (view == nullptr) {
        return;
    }
    const int32_t kind = m_ToolKind;
    // Each choice tells this window, which writes its entry's value; the
    // picked values are written last, as they are (a rating of 0 or -1
    // both show as the first entry).
    SelectSpinnerIndex(CONTROL_SPAWN_ON, spawnOn);
    // Index and rating are the same number here, so rating 7 shows entry 7. Zero and negative
    // ratings share entry 0, while the view still gets the exact value further down.
    SelectSpinnerIndex(CONTROL_SPAWN_RATING, rating > 0 ? rating : 0);
    if (ToolListKindWanders(kind)) {
        // Undoes the two leading entries of the radius list: -1 becomes 0, 0 becomes 1, 5 becomes
        // 6. Anything below -1 gives a negative index, which SelectSpinnerIndex ignores.
        SelectSpinnerIndex(CONTROL_WANDER_RADIUS, wanderRadius + 1);
    }
    if (ToolListKindHasOwner(kind)) {
        SelectSpinnerIndex(CONTROL_OWNER, kind == MapEditorToolKind::IMPROVEMENT ? owner : owner + 1);
    }
    // Count and level have no entry for "unset", so values below 1 are raised to 1. Unlike the
    // rating, the raised value is also what the view receives: a picked count of 0 is shown and
    // stored as 1.
    const int32_t shownCount = count < 1 ? 1 : count;
    const int32_t shownLevel = level < 1 ? 1 : level;
    if (ToolListKindWanders(kind)) {
        SelectSpinnerIndex(CONTROL_SPAWN_COUNT, shownCount - 1);
        SelectSpinnerIndex(CONTROL_LEVEL, shownLevel - 1);
    }
    view->SetSpawnTime(spawnOn);
    view->SetRatingOverride(rating);
    if (ToolListKindWanders(kind)) {
        view->SetWanderRadius(wanderRadius);
    }
    if (ToolListKindHasOwner(kind)) {
        view->SetSpawnOwner(owner);
    }
    if (ToolListKindWanders(kind)) {
        view->SetSpawnCount(shownCount);
        view->SetSpawnLevel(shownLevel);
    }
}

// Clearing comes first, since the builders add their entries right after this and BuildStampList
// sets m_EditableStampEntry, which the clearing resets. The strings are lookup keys, not shown
// texts; a null title leaves the heading empty for the caller to fill, a case the button keys do
// not have.
void CMapEditorWnd::BeginToolList(const char* title, const char* leftButton, const char* rightButton)
{
    ClearToolList();
    // Needed after a terrain tool with fewer than two types, which hides the container.
    HideControl(CONTROL_LIST_CONTAINER, false, false);
    SetStaticText(CONTROL_LIST_TITLE, title != nullptr ? GetString(title, 0, 0) : "");
    SetButtonText(CONTROL_LIST_LEFT, GetString(leftButton, 0, 0));
    SetButtonText(CONTROL_LIST_RIGHT, GetString(rightButton, 0, 0));
}

// Rows are laid out before the window is fitted, because the fit goes by where the children end
// up. Entries must be added, and sorted if need be, before this call.
void CMapEditorWnd::EndToolList()
{
    if (m_ListBox != nullptr) {
        m_ListBox->LayoutRows();
    }
    ExpandRectToChildren();
}

CMapEditorListEntryWnd* CMapEditorWnd::AddToolListEntry(const char* icon, const char* title, int32_t value,
                                                        CDataDefObject* definition)
{
    CMapEditorListEntryWnd* entry = CreateListEntry(icon, title);
    if (entry == nullptr) {
        return nullptr;
    }
    // The list box is known to exist here, since CreateListEntry returns null without one.
    m_ListBox->AddEntry(entry, 0, false);
    entry->SetListValue(value);
    // Null for the random, new and numbered entries; for those the value alone tells
    // OnListSelection what was chosen.
    entry->SetDataObject(definition);
    return entry;
}

// A null definition is handed on as well, so choosing a random entry replaces the definition of
// the entry chosen before it.
void CMapEditorWnd::HandListEntryToView(CMapEditorListEntryWnd* entry)
{
    if (m_View == nullptr || entry == nullptr) {
        return;
    }
    SmartPtr<CDataDefObject> data;
    data.Attach(entry->GetDataObject());
    m_View->SetToolKind(m_ToolKind);
    m_View->SetToolDefinition(data.Get());
}

// Makes a list when there are at least two types to choose from, and otherwise sets the brush
// itself and hides the panel. Either way the brush has a terrain type afterwards, unless the
// category has none or there is no view.
void CMapEditorWnd::BuildTerrainList(int32_t kind)
{
    struct STerrainList
    {
        int32_t kind;
        int32_t category;
        const char* title;
    };
    // Maps tool kinds to the terrain categories used by the type registry. The two numberings are
    // unrelated, so a new terrain tool needs its own row here as well as its case in
    // RebuildToolList.
    static constexpr STerrainList TERRAIN_LISTS[] = {
        {MapEditorToolKind::LAND, 0, "ListTitleTerrainTypes_Land"},
        {MapEditorToolKind::MOUNTAIN, 2, "ListTitleTerrainTypes_Mountain"},
        {MapEditorToolKind::CLIFF, 5, "ListTitleTerrainTypes_Cliff"},
        {MapEditorToolKind::BEACH, 4, "ListTitleTerrainTypes_Beach"},
        {MapEditorToolKind::WATER, 1, "ListTitleTerrainTypes_Water"},
        {MapEditorToolKind::FOREST, 3, "ListTitleTerrainTypes_Forest"},
    };
    // City ground is land to the brush.
    constexpr int32_t cityCategory = 6;
    // A kind with no row leaves this null, and the function returns before it touches the present
    // list.
    const STerrainList* list = nullptr;
    for (const STerrainList& candidate : TERRAIN_LISTS) {
        if (candidate.kind == kind) {
            list = &candidate;
        }
    }
    if (list == nullptr || m_ListBox == nullptr) {
        return;
    }
    std::vector<CTerrainType*> types;
    CollectTerrainTypesByCategory(list->category, types, 1);
    // The city types are added before the count is tested, so one land type and one city type
    // already make a list of two.
    if (kind == MapEditorToolKind::LAND) {
        CollectTerrainTypesByCategory(cityCategory, types, 1);
    }
    if (types.size() < 2) {
        // One type needs no choosing; the brush takes it at once.
        ClearToolList();
        // RebuildToolList sees the empty entry list afterwards and leaves without choosing
        // anything.
        HideControl(CONTROL_LIST_CONTAINER, true, false);
        if (!types.empty() && m_View != nullptr) {
            m_View->SetTerrainTypeIndex(types.front()->GetTerrainIndex());
        }
        // The collected types come with references to give back. Both ways out after the
        // collecting have to do it, this early return included.
        ReleaseTerrainTypes(types);
        return;
    }
    BeginToolList(list->title, "ListButtonCancel", "ListButtonSelect");
    for (size_t i = 0; i < types.size(); ++i) {
        CTerrainType* type = types[i];
        const std::string name = ToolListShownName(type->GetDisplayName(), type);
        // The value is the position in the collected list. With land types A and B and city type
        // C, C gets value 2, whatever its terrain index is.
        AddToolListEntry("", name.c_str(), int32_t(i), type);
    }
    if (m_View != nullptr) {
        m_View->SetTerrainTypeIndex(types.front()->GetTerrainIndex());
    }
    EndToolList();
    ReleaseTerrainTypes(types);
}

// There is no count to ask for: the indexes are walked from 0 until one has no stamp, so a gap in
// the numbering would end the list there.
void CMapEditorWnd::BuildStampList()
{
    BeginToolList("ListTitleStamps", "ListButtonCancel", "ListButtonDelete");
    const char* editable = CMapEditorViewWindow::GetEditableStampName();
    for (size_t index = 0;; ++index) {
        SmartPtr<CMapStamp> stamp;
        stamp.Attach(GetMapStampByIndex(index));
        if (!stamp) {
            break;
        }
        AddToolListEntry(TOOL_LIST_STAMP_ICON, stamp->GetDisplayName().c_str(), int32_t(index), stamp.Get());
        // Remembers which row stands for the stamp the view captures into. If the name is not
        // found, the -1 from the clearing stays.
        if (std::string(stamp->GetInternalName()) == editable) {
            m_EditableStampEntry = int32_t(index);
        }
    }
    EndToolList();
    HideControl(CONTROL_LIST_CONTAINER, false, false);
}

void CMapEditorWnd::BuildEnvironmentList()
{
    BeginToolList("ListTitleEnvironments", "ListButtonCancel", "ListButtonSelect");
    const int32_t count = GetEnvironmentTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CEnvironmentType> type;
        type.Attach(GetEnvironmentTypeByIndex(index));
        // A type that cannot be fetched is skipped without closing the gap: if index 2 is missing,
        // the values run 0, 1, 3. They stay registry indexes, which is what SetEnvironmentIndex is
        // given.
        if (type) {
            AddToolListEntry("", ToolListShownName(type->GetDisplayName(), type.Get()).c_str(), index, type.Get());
        }
    }
    EndToolList();
}

void CMapEditorWnd::BuildShardList()
{
    BeginToolList("ListTitleShards", "ListButtonCancel", "ListButtonDelete");
    const int32_t count = GetResourceShardTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceShardTypeByIndex(index));
        if (type) {
            AddToolListEntry(type->GetIcon().c_str(), ToolListShownName(type->GetDisplayName(), type.Get()).c_str(),
                             index, type.Get());
        }
    }
    EndToolList();
}

void CMapEditorWnd::BuildGoodieHutList()
{
    BeginToolList("ListTitleGoodieHuts", "ListButtonCancel", "ListButtonDelete");
    // The value -1 cannot clash with a type's index, which starts at 0, and the null definition
    // tells the view that no certain type was chosen.
    AddToolListEntry("", GetString("RandomGoodieHut", 0, 0), -1, nullptr);
    const int32_t count = GetGoodieHutTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CGoodieHutType> type;
        type.Attach(GetGoodieHutTypeByIndex(index));
        if (!type) {
            continue;
        }
        // The first of its names: a random one would retitle the list at
        // every rebuild.
        const char* name = type->GetNameCount() > 0 ? type->GetName(0) : "";
        // An empty name makes ToolListShownName fall back to the internal name, so a hut type
        // without names still gets a title.
        AddToolListEntry(type->GetDrawnIcon().c_str(),
                         ToolListShownName(name != nullptr ? name : "", type.Get()).c_str(), index, type.Get());
    }
    EndToolList();
}

void CMapEditorWnd::BuildQuestList()
{
    BeginToolList("ListTitleQuests", "ListButtonCancel", "ListButtonDelete");
    AddToolListEntry("", GetString("RandomQuest", 0, 0), -1, nullptr);
    const char* ratingLabel = GetString("SpawnRating", 0, 0);
    const int32_t count = GetNumQuestDefsInCategory(TOOL_LIST_QUEST_CATEGORY);
    // The index counts within the one category, not over all quests, so a quest's value here is of
    // use just together with that category.
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CQuestDef> quest;
        quest.Attach(GetQuestDefInCategory(TOOL_LIST_QUEST_CATEGORY, index));
        if (!quest) {
            continue;
        }
        // The rating is part of the title, so a quest named "Lost Ring" with rating 3 and the
        // label "Rating" reads "Lost Ring (Rating: 3)".
        const std::string title = ToolListShownName(quest->GetDisplayName(), quest.Get()) + " (" + ratingLabel +
                                  ": " + std::to_string(quest->GetSpawnRating()) + ")";
        AddToolListEntry("", title.c_str(), index, quest.Get());
    }
    EndToolList();
}

void CMapEditorWnd::BuildResourceList()
{
    BeginToolList("ListTitleResources", "ListButtonCancel", "ListButtonDelete");
    AddToolListEntry("", GetString("RandomResource", 0, 0), -1, nullptr);
    const int32_t count = GetResourceTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceTypeByIndex(index));
        // Only a resource with a tile design of its own stands on the map.
        if (!type || type->GetTileDesignCount() < 1) {
            continue;
        }
        // The value is the index among all resource types, not the row. If type 0 has no tile
        // design, type 1 is the first one listed after the random entry and keeps value 1.
        AddToolListEntry(type->GetIcon().c_str(), ToolListShownName(type->GetDisplayName(), type.Get()).c_str(),
                         index, type.Get());
    }
    EndToolList();
}

void CMapEditorWnd::BuildImprovementList()
{
    // The heading is left empty here and set after the entries are added; no other builder does it
    // in that order.
    BeginToolList(nullptr, "ListButtonCancel", "ListButtonDelete");
    const int32_t count = GetImprovementTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CImprovementType> type;
        type.Attach(GetImprovementTypeByIndex(index));
        if (!type) {
            continue;
        }
        // The icon depends on a style, so the first style's is tried and then the second's. If
        // both are empty, the entry gets the default icon.
        std::string icon = type->GetDrawnIcon("KingdomStyle");
        if (icon.empty()) {
            icon = type->GetDrawnIcon("EmpireStyle");
        }
        AddToolListEntry(icon.c_str(), ToolListShownName(type->GetDisplayName(), type.Get()).c_str(), index,
                         type.Get());
    }
    SetStaticText(CONTROL_LIST_TITLE, GetString("ListTitleBuildings", 0, 0));
    EndToolList();
}

// Serves two tools from one registry. Values are indexes into all unit types in both lists, so a
// given type has the same value whichever list it is in.
void CMapEditorWnd::BuildUnitList(int32_t kind)
{
    const bool champions = kind == MapEditorToolKind::NPC;
    BeginToolList(champions ? "ListTitleNPCs" : "ListTitleCreatures", "ListButtonCancel", "ListButtonDelete");
    AddToolListEntry("", GetString(champions ? "RandomNPC" : "RandomCreature", 0, 0), -1, nullptr);
    const char* ratingLabel = GetString("SpawnRating", 0, 0);
    const int32_t count = GetUnitTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(index));
        if (!type) {
            continue;
        }
        // Champions go to the NPC list and undesignable non-champions to the creature list. A
        // non-champion that can be designed appears in neither.
        const bool listed = champions ? type->IsChampion() != 0
                                      : type->IsChampion() == 0 && type->CanBeDesigned() == 0;
        if (!listed) {
            continue;
        }
        const std::string title = ToolListShownName(type->GetDisplayName(), type.Get()) + " (" + ratingLabel +
                                  ": " + std::to_string(type->GetSpawnRating()) + ")";
        AddToolListEntry(type->GetIcon().c_str(), title.c_str(), index, type.Get());
    }
    EndToolList();
}

void CMapEditorWnd::BuildPropList()
{
    BeginToolList("ListTitleProps", "ListButtonCancel", "ListButtonDelete");
    const uint32_t count = CTileDesignManager::GetTileDesignCount();
    for (uint32_t index = 0; index < count; ++index) {
        SmartPtr<CTileDesign> design;
        design.Attach(CTileDesignManager::GetTileDesign(index));
        if (design) {
            AddToolListEntry(design->GetThumbnail().c_str(),
                             ToolListShownName(design->GetDisplayName(), design.Get()).c_str(), int32_t(index),
                             design.Get());
        }
    }
    if (m_ListBox != nullptr) {
        // Sorting moves the rows, not the values: each entry keeps its tile design index.
        // m_ListEntries also stays in creation order, so row numbers must not be used to index it.
        // It is done before EndToolList so that the rows are laid out in their final order.
        m_ListBox->SortEntries(&ToolListCompareTitles, 1);
    }
    EndToolList();
}

// The values of the three special entries share one list with slots 0 to 7, and entries are looked
// up by value, so those constants have to stay outside that range.
void CMapEditorWnd::BuildStartPointList()
{
    BeginToolList("ListTitleStartingPoints", "ListButtonCancel", "ListButtonDelete");
    AddToolListEntry("", GetString("RandomStartingPoint", 0, 0), CMapEditorViewWindow::START_RANDOM, nullptr);
    AddToolListEntry("", GetString("TacticalAttackerStartPoint", 0, 0), CMapEditorViewWindow::START_ATTACKER,
                     nullptr);
    AddToolListEntry("", GetString("TacticalDefenderStartPoint", 0, 0), CMapEditorViewWindow::START_DEFENDER,
                     nullptr);
    const char* label = GetString("StartingPoint", 0, 0);
    for (int32_t slot = 0; slot < TOOL_LIST_START_SLOTS; ++slot) {
        AddToolListEntry("", ToolListNumbered(label, slot + 1).c_str(), slot, nullptr);
    }
    EndToolList();
}

void CMapEditorWnd::BuildMinorFactionList()
{
    BeginToolList("ListTitleMinorFactions", "ListButtonCancel", "ListButtonDelete");
    AddToolListEntry("", GetString("RandomMinorFaction", 0, 0), -1, nullptr);
    const int32_t count = GetMinorFactionCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(GetMinorFactionByIndex(index));
        if (faction) {
            AddToolListEntry(faction->GetLogoName().c_str(),
                             ToolListShownName(faction->GetDisplayName(), faction.Get()).c_str(), index,
                             faction.Get());
        }
    }
    EndToolList();
}

void CMapEditorWnd::BuildTileModifierList()
{
    BeginToolList("ListTitleTileModifiers", "ListButtonCancel", "ListButtonDelete");
    for (int32_t modifier = 0; modifier < TOOL_LIST_TILE_MODIFIERS; ++modifier) {
        // The string keys count from 1 and the values from 0: "TileModifier1" has value 0 and
        // "TileModifier8" value 7.
        const std::string key = "TileModifier" + std::to_string(modifier + 1);
        AddToolListEntry("", GetString(key.c_str(), 0, 0), modifier, nullptr);
    }
    const char* essence = GetString("TileModifierEssence", 0, 0);
    for (int32_t level = 1; level <= TOOL_LIST_ESSENCE_LEVELS; ++level) {
        const std::string title =
            FormatCheckedText("map editor essence level", essence, "Essence %d", {SFormatArg::Int(level)});
        // Continues the numbering after the plain modifiers: level 1 gets 8 + 1 - 1 = 8 and level
        // 9 gets 16. The single number tells the view both the sort of modifier and its level.
        AddToolListEntry("", title.c_str(), TOOL_LIST_TILE_MODIFIERS + level - 1, nullptr);
    }
    EndToolList();
}

void CMapEditorWnd::BuildWildlandsList()
{
    BeginToolList("ListTitleWildlands", "ListButtonCancel", "ListButtonDelete");
    const int32_t count = GetWildlandsTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CWildlandsType> type;
        type.Attach(GetWildlandsTypeByIndex(index));
        if (type) {
            AddToolListEntry("", ToolListShownName(type->GetDisplayName(), type.Get()).c_str(), index, type.Get());
        }
    }
    EndToolList();
}

void CMapEditorWnd::BuildTriggerList()
{
    const CTriggerManager* triggers = GetTriggerManager();
    // Tested before BeginToolList, so that without a manager the present list is not cleared.
    if (triggers == nullptr) {
        return;
    }
    BeginToolList("ListTitleTriggers", "ListButtonDetails", "ListButtonDone");
    AddToolListEntry("", GetString("NewTrigger", 0, 0), -1, nullptr);
    std::vector<CGameTrigger*> all;
    triggers->GetAllTriggers(all);
    for (CGameTrigger* trigger : all) {
        // The value is the trigger's own ID rather than its row, because OnListSelection asks the
        // manager about it by that number. An ID of -1 would be taken for the new-trigger row.
        AddToolListEntry("", trigger->GetName().c_str(), trigger->GetTriggerID(), trigger);
        // Gives back the reference GetAllTriggers handed out for this trigger, after the entry has
        // been made from it.
        trigger->Release();
    }
    EndToolList();
    // Row 0 opens the new-trigger dialog when chosen, so the first real trigger is chosen instead.
    // RebuildToolList then finds a choice already made and, given -1, does not go to row 0.
    if (m_ListBox != nullptr && m_ListBox->GetEntryCount() > 1) {
        m_ListBox->SelectEntryAt(1, true);
    }
}

void CMapEditorWnd::BuildRestrictionList()
{
    const CTriggerManager* triggers = GetTriggerManager();
    if (triggers == nullptr) {
        return;
    }
    BeginToolList("ListTitleRestrictions", "ListButtonDetails", "ListButtonDone");
    AddToolListEntry("", GetString("NewRestriction", 0, 0), -1, nullptr);
    std::vector<CGameRestriction*> all;
    triggers->GetAllRestrictions(all);
    for (CGameRestriction* restriction : all) {
        // As with triggers, the value is the restriction's ID, by which the manager is asked for
        // its kind.
        AddToolListEntry("", restriction->GetName().c_str(), restriction->GetRestrictionID(), restriction);
        restriction->Release();
    }
    EndToolList();
    // A count of 1 means there is just the row for a new restriction, and then nothing is chosen
    // here.
    if (m_ListBox != nullptr && m_ListBox->GetEntryCount() > 1) {
        m_ListBox->SelectEntryAt(1, true);
    }
}

// Puts rating, radius, owner, count and level back to their first entries; the choice of when to
// spawn is left as it is. Each spinner is moved before the matching view value is written, so the
// value written here is the one that stays.
void CMapEditorWnd::ResetSpawnOptions()
{
    CMapEditorViewWindow* view = m_View;
    if (view == nullptr) {
        return;
    }
    SelectSpinnerIndex(CONTROL_SPAWN_RATING, 0);
    SelectSpinnerIndex(CONTROL_WANDER_RADIUS, 0);
    view->SetRatingOverride(-1);
    view->SetWanderRadius(-1);
    if (ToolListKindHasOwner(m_ToolKind)) {
        SelectSpinnerIndex(CONTROL_OWNER, 0);
        // The count is reset for improvements too, although their count row is hidden, so a number
        // left from a unit tool does not carry over to them.
        SelectSpinnerIndex(CONTROL_SPAWN_COUNT, 0);
        // Matches entry 0 of the owner spinner as ShowSpawnOptions fills it: the first player for
        // an improvement, the default owner for a unit.
        view->SetSpawnOwner(m_ToolKind == MapEditorToolKind::IMPROVEMENT ? 0 : -1);
        view->SetSpawnCount(1);
    }
    if (ToolListKindWanders(m_ToolKind)) {
        SelectSpinnerIndex(CONTROL_LEVEL, 0);
        view->SetSpawnLevel(1);
    }
}

void CMapEditorWnd::FillSpinner(uint32_t control, const std::vector<std::string>& texts)
{
    auto* spinner = dynamic_cast<CSpinner*>(GetControl(control));
    if (spinner == nullptr) {
        return;
    }
    // Without this, each change of tool would add its texts behind those of the tool before, and
    // the indexes would no longer match the values.
    spinner->RemoveAllValues();
    for (const std::string& text : texts) {
        spinner->AddValue(text.c_str(), false, nullptr);
    }
}

void CMapEditorWnd::SelectSpinnerIndex(uint32_t control, int32_t index)
{
    auto* spinner = dynamic_cast<CSpinner*>(GetControl(control));
    // The sign is tested before the cast because -1 as an unsigned number is 4294967295. Callers
    // rely on this to have out-of-range picks, such as an owner of -2 turned into index -1,
    // ignored.
    if (spinner != nullptr && index >= 0) {
        spinner->SetSelectedIndex(uint32_t(index));
    }
}
