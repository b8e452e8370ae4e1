/*
 * Carries out the map editor steps of a shellplay script: a step's words come in, calls go to the
 * editor window and its view, and a result line or an error reason goes out. Run does a step's
 * immediate part; for mapready, save and mappicture it also leaves a wait in m_Wait. IsWaitOver is
 * then to be polled once a frame until it returns true. Run takes the step name as already
 * accepted by IsStep. A newmap or load notes the build count that a following mapready measures
 * against, so mapready belongs after them.
 */
#include "ShellMapEditor.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Editors/MapEditor/MapEditorNewMapWnd.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace
{
// A step's wait gives up after this long: the map's graphics are built as
// fast as the machine goes, whatever the program's time step.
constexpr int32_t SHELL_MAP_EDITOR_MAX_SECONDS = 300;
// Frames drawn with the finished map before mapready ends.
constexpr int32_t SHELL_MAP_EDITOR_SETTLE_FRAMES = 2;
// The kind handed to CreateTrigger for a new trigger and to SetSelectedTrigger when the tool picks
// one. Both calls have to agree, or the view would be told another kind than the trigger was made
// with.
constexpr int32_t SHELL_MAP_EDITOR_WORLD_TILE_TRIGGER = 0;

// Pairs the word a script writes after "do tool" with the editor's tool kind.
struct SShellToolName
{
    const char* name;
    int32_t kind;
};

// Names are matched with their exact case. A tool added here without a branch in Tool takes its
// argument through FindShellMapEditorDefinition, which returns null for kinds it doesn't list, so
// such a tool works without an argument and refuses one.
constexpr SShellToolName SHELL_MAP_EDITOR_TOOLS[] = {
    {"pointer", MapEditorToolKind::POINTER},
    {"wand", MapEditorToolKind::WAND},
    {"land", MapEditorToolKind::LAND},
    {"mountain", MapEditorToolKind::MOUNTAIN},
    {"cliff", MapEditorToolKind::CLIFF},
    {"beach", MapEditorToolKind::BEACH},
    {"water", MapEditorToolKind::WATER},
    {"forest", MapEditorToolKind::FOREST},
    {"river", MapEditorToolKind::RIVER},
    {"road", MapEditorToolKind::ROAD},
    {"stamp", MapEditorToolKind::STAMP},
    {"environment", MapEditorToolKind::ENVIRONMENT},
    {"shard", MapEditorToolKind::SHARD},
    {"goodiehut", MapEditorToolKind::GOODIE_HUT},
    {"quest", MapEditorToolKind::QUEST},
    {"resource", MapEditorToolKind::RESOURCE},
    {"improvement", MapEditorToolKind::IMPROVEMENT},
    {"npc", MapEditorToolKind::NPC},
    {"creature", MapEditorToolKind::CREATURE},
    {"prop", MapEditorToolKind::PROP},
    {"destroy", MapEditorToolKind::DESTROY},
    {"start", MapEditorToolKind::START_POINT},
    {"blocked", MapEditorToolKind::BLOCKED_TILE},
    {"escape", MapEditorToolKind::ESCAPE_TILE},
    {"minorfaction", MapEditorToolKind::MINOR_FACTION},
    {"modifier", MapEditorToolKind::TILE_MODIFIER},
    {"wildlands", MapEditorToolKind::WILDLANDS},
    {"triggers", MapEditorToolKind::TRIGGERS},
    {"restrictions", MapEditorToolKind::RESTRICTIONS},
};

// The words IsStep accepts. Run has a branch for the others and treats what is left as "lists", so
// a name added here without a branch in Run would print the lists instead of failing.
const char* const SHELL_MAP_EDITOR_STEPS[] = {"newmap", "load", "mapready", "tool", "brush", "rotation", "capture",
                                              "savestamp", "stamp", "save", "mappicture", "lists"};

// Reads the whole word as a decimal number; value stays untouched on failure, which lets callers
// keep their default. "12" gives 12, while "12x" fails because end stops at the x. The empty word
// needs its own test, since strtol would leave end at the terminator and report 0.
bool ParseShellMapEditorInt(const std::string& word, int32_t& value)
{
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    const long parsed = std::strtol(word.c_str(), &end, 10);
    // The lower limit is -2147483647, so the smallest 32-bit value is refused although int32_t
    // could hold it.
    if (end == nullptr || *end != '\0' || parsed < -2147483647L || parsed > 2147483647L) {
        return false;
    }
    value = int32_t(parsed);
    return true;
}

// Puts a name that the script's word splitting broke up back together with single spaces: the
// words "tool", "stamp", "Old", "Keep" from index 2 give "Old Keep". A first index at or past the
// end gives an empty string, which callers read as "no argument".
std::string JoinShellMapEditorWords(const std::vector<std::string>& words, size_t first)
{
    std::string text;
    for (size_t i = first; i < words.size(); ++i) {
        text += (text.empty() ? "" : " ") + words[i];
    }
    return text;
}

// The terrain tools' categories: what their list offers first.
int32_t ShellMapEditorToolCategory(int32_t kind)
{
    // The -1 for other kinds is what Tool tests to tell a terrain tool from the rest, so a
    // category returned here has to be 0 or above.
    switch (kind) {
    case MapEditorToolKind::LAND:
        return TERRAIN_CATEGORY_LAND;
    case MapEditorToolKind::WATER:
        return TERRAIN_CATEGORY_WATER;
    case MapEditorToolKind::MOUNTAIN:
        return TERRAIN_CATEGORY_MOUNTAIN;
    case MapEditorToolKind::CLIFF:
        return TERRAIN_CATEGORY_CLIFF;
    case MapEditorToolKind::BEACH:
        return TERRAIN_CATEGORY_BEACH;
    default:
        return -1;
    }
}

// The list position of the terrain type; -1 when none has the name (or,
// without one, the category's first).
int32_t FindShellMapEditorTerrain(const std::string& name, int32_t category)
{
    const int32_t count = GetTerrainTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CTerrainType> type;
        type.Attach(GetTerrainTypeByIndex(i));
        if (!type) {
            continue;
        }
        // A given name is compared without regard to case and its category is not looked at, so
        // "do tool land" followed by a water terrain's name picks that water terrain. The category
        // counts when no name is given.
        if (name.empty() ? type->GetCategory() == category
                         : strcasecmp(type->GetInternalName(), name.c_str()) == 0) {
            return i;
        }
    }
    return -1;
}

// With a reference; null for none (also for a name no stamp has).
CMapStamp* FindShellMapEditorStamp(const std::string& name)
{
    // The registry's own name lookup goes first; the display names are searched when it finds
    // nothing, so a stamp whose name matches there wins over one that merely shows the same text.
    if (CMapStamp* stamp = FindMapStampByName(name.c_str())) {
        return stamp;
    }
    std::vector<SmartPtr<CMapStamp>> stamps;
    GetAllMapStamps(stamps);
    // The last of the name: a stamp saved again comes after the first.
    for (auto it = stamps.rbegin(); it != stamps.rend(); ++it) {
        // The reference is added before the return because the vector drops its own references
        // when the function ends, and the caller attaches the result without adding one.
        if (*it && strcasecmp((*it)->GetDisplayName().c_str(), name.c_str()) == 0) {
            (*it)->AddRef();
            return it->Get();
        }
    }
    return nullptr;
}

// The object definition the list of the kind would hand the tool; with a
// reference, null when the name names none of the kind's.
CDataDefObject* FindShellMapEditorDefinition(int32_t kind, const std::string& name)
{
    // Every lookup here hands back a reference that Tool attaches. The kinds that reach default
    // take no named definition, or have their argument handled in Tool before this is called.
    switch (kind) {
    case MapEditorToolKind::SHARD:
        return FindResourceShardType(name.c_str());
    case MapEditorToolKind::RESOURCE:
        // A resource name is tried among the timed types first, so where both lists know the name
        // the timed type is the one chosen.
        if (CResourceType* type = FindResourceTypeTimed(name.c_str())) {
            return type;
        }
        return FindResourceType(name.c_str());
    case MapEditorToolKind::GOODIE_HUT:
        return FindGoodieHutType(name.c_str());
    case MapEditorToolKind::IMPROVEMENT:
        return FindImprovementTypeByName(name.c_str());
    case MapEditorToolKind::PROP:
        return FindTileDesign(name.c_str());
    case MapEditorToolKind::STAMP:
        return FindShellMapEditorStamp(name);
    case MapEditorToolKind::NPC:
    case MapEditorToolKind::CREATURE:
        return FindUnitTypeByName(name.c_str());
    case MapEditorToolKind::QUEST:
        return FindQuestDef(name.c_str());
    default:
        return nullptr;
    }
}

// The world-tile trigger of the name, made (as the new-trigger dialog makes
// one) when none has it; -1 without the trigger manager.
int32_t ObtainShellMapEditorTrigger(const std::string& name, bool& made)
{
    made = false;
    CTriggerManager* triggers = GetTriggerManager();
    if (triggers == nullptr) {
        return -1;
    }
    SmartPtr<CGameTrigger> trigger;
    trigger.Attach(triggers->FindTriggerByName(name.c_str()));
    if (!trigger) {
        // The trigger is named before it is added, so that the manager receives it complete. The
        // made flag is set after AddTrigger has succeeded, so a failure at either point returns -1
        // with made still false.
        trigger.Attach(triggers->CreateTrigger(SHELL_MAP_EDITOR_WORLD_TILE_TRIGGER, 1));
        if (!trigger) {
            return -1;
        }
        trigger->SetName(name.c_str());
        if (triggers->AddTrigger(trigger.Get()) == 0) {
            return -1;
        }
        made = true;
    }
    return trigger->GetTriggerID();
}

// One round of 32-bit FNV-1a over the value's eight bytes, lowest byte first. Taking the bytes by
// shifts keeps the digest the same on machines of either byte order. A negative value is widened
// with its sign, so -1 mixes in eight bytes of 0xFF.
uint32_t MixShellMapEditorDigest(uint32_t digest, int64_t value)
{
    for (int32_t byte = 0; byte < 8; ++byte) {
        digest ^= uint32_t(uint64_t(value) >> (byte * 8)) & 0xFFu;
        digest *= 16777619u;
    }
    return digest;
}
} // namespace

// An exact, case-sensitive match of the first word; the arguments are left for Run to check.
bool CShellMapEditor::IsStep(const std::vector<std::string>& words)
{
    if (words.empty()) {
        return false;
    }
    for (const char* step : SHELL_MAP_EDITOR_STEPS) {
        if (words[0] == step) {
            return true;
        }
    }
    return false;
}

// Returns false with errorOut set when a step can't be done. True means the step was accepted: for
// the steps that set m_Wait the outcome is known when IsWaitOver ends. words must hold at least
// the step's name, as words[0] is read without a test.
bool CShellMapEditor::Run(const std::vector<std::string>& words, std::vector<std::string>& linesOut,
                          std::string& errorOut)
{
    CMapEditorWnd* editor = g_pMapEditorWnd;
    if (editor == nullptr) {
        errorOut = "there is no map editor window";
        return false;
    }
    const std::string& step = words[0];
    // Both stand for the new-map dialog's answer (or the load dialog's): the
    // dialog the editor opened on its first showing goes.
    if ((step == "newmap" || step == "load") && g_pMapEditorNewMapWnd != nullptr &&
        !g_pMapEditorNewMapWnd->IsHidden(false)) {
        g_pMapEditorNewMapWnd->Hide(true);
    }
    if (step == "newmap") {
        return NewMap(*editor, words, linesOut, errorOut);
    }
    if (step == "load") {
        if (words.size() < 2) {
            errorOut = "do load takes a map's name";
            return false;
        }
        const std::string name = JoinShellMapEditorWords(words, 1);
        editor->RequestMapLoad(name.c_str());
        // Kept for mapready, which wants a count above this one. Without it the map shown before
        // the load would count as ready at once.
        m_BuildsBefore = editor->GetMapBuildCount();
        linesOut.push_back("mapeditor: load " + name);
        return true;
    }
    if (step == "mapready") {
        // Nothing is asked of the editor here; the state set up is what IsWaitOver works through.
        // The settle count has to start again at 0, or a second mapready would skip its settling
        // frames.
        m_Wait = EWait::MapReady;
        m_WaitFrames = 0;
        m_WaitStart = std::chrono::steady_clock::now();
        m_SettleFrames = 0;
        return true;
    }
    // The steps above don't need a view, the ones below do. The view must also be the current one,
    // the same condition IsWaitOver checks on every poll.
    CMapEditorViewWindow* view = editor->GetView();
    if (view == nullptr || view != CurrentMapEditorView) {
        errorOut = "the map editor has no view";
        return false;
    }
    if (step == "tool") {
        return Tool(*editor, *view, words, linesOut, errorOut);
    }
    if (step == "brush") {
        return Brush(*view, words, linesOut, errorOut);
    }
    if (step == "rotation") {
        int32_t rotation = 0;
        CMapEditorTool* tool = view->GetTool();
        if (words.size() != 2 || !ParseShellMapEditorInt(words[1], rotation) || tool == nullptr) {
            errorOut = "do rotation takes a number 0..7 or 9";
            return false;
        }
        tool->SetRotation(rotation);
        // The value is read back from the tool, so the line shows the rotation the tool holds
        // after the call and not merely the number asked for.
        linesOut.push_back("mapeditor: rotation " + std::to_string(tool->GetRotation()));
        return true;
    }
    if (step == "capture") {
        view->CaptureStampFromSelection();
        SmartPtr<CMapStamp> stamp;
        // GetWorkingStamp's result is attached, so the stamp stays alive until the line is printed
        // and its reference is released on leaving the block.
        stamp.Attach(view->GetWorkingStamp());
        if (!stamp) {
            errorOut = "no stamp was captured";
            return false;
        }
        linesOut.push_back("mapeditor: captured " + std::to_string(stamp->GetTileCount()) + " tiles");
        return true;
    }
    if (step == "savestamp") {
        return SaveStamp(*view, words, linesOut, errorOut);
    }
    if (step == "stamp") {
        if (words.size() < 2) {
            errorOut = "do stamp takes a stamp's name";
            return false;
        }
        // The stamp's name may have several words, so everything after the step's name belongs to
        // it.
        return PlaceStamp(*view, JoinShellMapEditorWords(words, 1), linesOut, errorOut);
    }
    if (step == "save") {
        return Save(*view, words, linesOut, errorOut);
    }
    if (step == "mappicture") {
        if (editor->IsMapReady() == 0) {
            errorOut = "there is no map to picture";
            return false;
        }
        // The picture is started here and finishes later; IsWaitOver polls IsThumbnailPending and
        // then prints the picture's size.
        view->BeginMapThumbnail(false, nullptr);
        m_Wait = EWait::Picture;
        m_WaitFrames = 0;
        m_WaitStart = std::chrono::steady_clock::now();
        return true;
    }
    // Reached by "lists", the last name in the step table. It needs no wait, since it reads the
    // state as it stands.
    PrintLists(*view, linesOut);
    return true;
}

bool CShellMapEditor::NewMap(CMapEditorWnd& editor, const std::vector<std::string>& words,
                             std::vector<std::string>& linesOut, std::string& errorOut)
{
    int32_t blank = 0;
    int32_t noObjects = 0;
    for (size_t i = 4; i < words.size(); ++i) {
        if (words[i] == "blank") {
            blank = 1;
        } else if (words[i] == "noobjects") {
            noObjects = 1;
        } else {
            blank = -1;
        }
    }
    // Three arguments are required, and the size is checked before words[1] to words[3] are read
    // below. With fewer words the loop above has nothing to go through, as it starts at index 4.
    if (words.size() < 4 || blank < 0) {
        errorOut = "do newmap takes a map type, a style and a seed, then 'blank' and 'noobjects'";
        return false;
    }
    // A name is tried first, then a plain index, so "0" works for a type whose name the script
    // doesn't know. An index is tested here for being 0 or above. The type has to be settled
    // before the style, because styles are looked up within a type.
    int32_t type = CMapEditorWnd::FindMapTypeIndex(words[1].c_str());
    if (type < 0 && (!ParseShellMapEditorInt(words[1], type) || type < 0)) {
        errorOut = "there is no map type " + words[1];
        return false;
    }
    int32_t style = CMapEditorWnd::FindMapStyleIndex(type, words[2].c_str());
    if (style < 0 && (!ParseShellMapEditorInt(words[2], style) || style < 0)) {
        errorOut = "the map type " + words[1] + " has no style " + words[2];
        return false;
    }
    int32_t seed = 0;
    // Seeds from 1 to 2147483647 pass, so the cast to uint32_t below keeps the value.
    if (!ParseShellMapEditorInt(words[3], seed) || seed <= 0) {
        errorOut = "the seed must be a number above 0";
        return false;
    }
    // The parameters and the seed go in before SetKeepSeed, and the build count is noted before it
    // too: a build that began inside that call would otherwise already be in the count, and
    // mapready would wait for a further one.
    editor.SetNewMapParameters(type, style, blank, noObjects);
    editor.SetSeed(uint32_t(seed));
    // As the regenerate key with the seed kept: a new world-creation process.
    m_BuildsBefore = editor.GetMapBuildCount();
    editor.SetKeepSeed(1);
    linesOut.push_back("mapeditor: new map " + editor.GetMapTypeName() + " " + words[2] + " seed " +
                       std::to_string(seed) + (blank != 0 ? " blank" : "") + (noObjects != 0 ? " noobjects" : "") +
                       " (type " + std::to_string(editor.GetMapTypeIndex()) + ", style " +
                       std::to_string(editor.GetMapStyleIndex()) + ")");
    return true;
}

// Selects the tool, then applies its argument by the kind's own branch, then puts the list away.
// The tool is selected before most arguments are checked, so a refused argument returns false with
// the tool already switched; an unknown tool name or a trigger that can't be had returns earlier
// and changes no selection.
bool CShellMapEditor::Tool(CMapEditorWnd& editor, CMapEditorViewWindow& view, const std::vector<std::string>& words,
                           std::vector<std::string>& linesOut, std::string& errorOut)
{
    if (words.size() < 2) {
        errorOut = "do tool takes a tool's name";
        return false;
    }
    // Stays -1 when no table row matches, which relies on the tool kinds being 0 or above.
    int32_t kind = -1;
    for (const SShellToolName& tool : SHELL_MAP_EDITOR_TOOLS) {
        if (words[1] == tool.name) {
            kind = tool.kind;
        }
    }
    if (kind < 0) {
        errorOut = "there is no map editor tool " + words[1];
        return false;
    }
    const std::string definition = JoinShellMapEditorWords(words, 2);
    // A named trigger is had first, so that the tool's list holds it and
    // picks it, as a designer picks a trigger made before.
    int32_t triggerId = -1;
    // Remembers whether the script's name made a new trigger, for the "new, id" in the printed
    // line. A misspelt name thus shows up in the output instead of as an error.
    bool triggerMade = false;
    if (kind == MapEditorToolKind::TRIGGERS && !definition.empty()) {
        triggerId = ObtainShellMapEditorTrigger(definition, triggerMade);
        if (triggerId < 0) {
            errorOut = "no trigger " + definition + " could be had";
            return false;
        }
    }
    // The wand has a button of its own; the kinds' choice maps it to the
    // pointer.
    if (kind == MapEditorToolKind::WAND) {
        editor.SelectToolButton(CMapEditorWnd::CONTROL_WAND);
    } else {
        editor.SelectToolKind(kind);
    }
    // The dash is printed when the tool took no argument and the view keeps whatever choice it
    // had.
    std::string chosen = "-";
    const int32_t category = ShellMapEditorToolCategory(kind);
    if (category >= 0) {
        // An empty definition asks for the first terrain of the category, so "do tool water" alone
        // picks a terrain and doesn't keep the previous one.
        const int32_t index = FindShellMapEditorTerrain(definition, category);
        if (index < 0) {
            errorOut = definition.empty() ? "no terrain type of the tool's category"
                                          : "there is no terrain type " + definition;
            return false;
        }
        view.SetTerrainTypeIndex(index);
        chosen = GetTerrainTypeNameAt(index);
    } else if (kind == MapEditorToolKind::START_POINT) {
        // The three words are tested before the number. A slot is a player's position counted from
        // 0 and has to be below START_SLOTS; "-1" parses but is refused by the range test.
        int32_t slot = 0;
        if (definition.empty() || definition == "random") {
            view.SetStartLocationChoice(CMapEditorViewWindow::START_RANDOM);
        } else if (definition == "attacker") {
            view.SetStartLocationChoice(CMapEditorViewWindow::START_ATTACKER);
        } else if (definition == "defender") {
            view.SetStartLocationChoice(CMapEditorViewWindow::START_DEFENDER);
        } else if (ParseShellMapEditorInt(definition, slot) && slot >= 0 && slot < CMapEditorViewWindow::START_SLOTS) {
            view.SetStartLocationChoice(slot);
        } else {
            errorOut = "a start is random, attacker, defender or a slot 0..7";
            return false;
        }
        chosen = definition.empty() ? "random" : definition;
    } else if (kind == MapEditorToolKind::ENVIRONMENT || kind == MapEditorToolKind::TILE_MODIFIER) {
        // Both tools take a number of 0 or above; without one the view's present index stays.
        int32_t number = 0;
        if (!definition.empty()) {
            if (!ParseShellMapEditorInt(definition, number) || number < 0) {
                errorOut = "do tool " + words[1] + " takes a number";
                return false;
            }
            if (kind == MapEditorToolKind::ENVIRONMENT) {
                view.SetEnvironmentIndex(number);
            } else {
                view.SetTileModifierIndex(number);
            }
            chosen = definition;
        }
    } else if (kind == MapEditorToolKind::TRIGGERS) {
        if (!definition.empty()) {
            view.SetSelectedTrigger(triggerId, SHELL_MAP_EDITOR_WORLD_TILE_TRIGGER);
            chosen = definition + (triggerMade ? " (new, id " : " (id ") + std::to_string(triggerId) + ")";
        }
    } else if (!definition.empty()) {
        SmartPtr<CDataDefObject> object;
        // Attached here so that the definition outlives SetToolDefinition and its internal name
        // can be read afterwards. The printed name is the definition's own, which can differ from
        // the script's spelling.
        object.Attach(FindShellMapEditorDefinition(kind, definition));
        if (!object) {
            errorOut = "the " + words[1] + " tool has no definition " + definition;
            return false;
        }
        view.SetToolDefinition(object.Get());
        chosen = object->GetInternalName();
    }
    // The options panel's owner spinner starts at its first entry: player 0
    // for an improvement (a city needs an owner), none for the spawns.
    if (kind == MapEditorToolKind::IMPROVEMENT) {
        view.SetSpawnOwner(0);
    } else if (kind == MapEditorToolKind::NPC || kind == MapEditorToolKind::CREATURE) {
        view.SetSpawnOwner(-1);
    }
    // The step stands for the list's pick: Select puts the list away, so
    // the tiles under it take the clicks that follow.
    editor.HandleMessage(&editor, MakeMWinMessage(MWIN_BUTTON_CLICKED, CMapEditorWnd::CONTROL_LIST_RIGHT), 0, 0);
    // The kind in brackets is the view's, read after the selection, so the line shows what the
    // editor really switched to.
    linesOut.push_back("mapeditor: tool " + words[1] + " (" + std::to_string(view.GetToolKind()) + ") " + chosen);
    return true;
}

// Reads all words before it touches the view, so a wrong word leaves the brush as it was. Ring and
// range start at 0 and are set in any case: "do brush 3" after "do brush 3 ring" turns the ring
// off again.
bool CShellMapEditor::Brush(CMapEditorViewWindow& view, const std::vector<std::string>& words,
                            std::vector<std::string>& linesOut, std::string& errorOut)
{
    int32_t size = 0;
    if (words.size() < 2 || !ParseShellMapEditorInt(words[1], size)) {
        errorOut = "do brush takes a size, then 'ring' and 'range W'";
        return false;
    }
    int32_t ring = 0;
    int32_t range = 0;
    for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "ring") {
            // Takes two words, hence the extra step of i. In "brush 3 ring range 2" the word at
            // index 3 is "range", the width 2 comes from index 4, and the loop ends. A missing,
            // unreadable or negative width falls through to the error.
            ring = 1;
        } else if (words[i] == "range" && i + 1 < words.size() && ParseShellMapEditorInt(words[i + 1], range) &&
                   range >= 0) {
            ++i;
        } else {
            errorOut = "do brush takes a size, then 'ring' and 'range W'";
            return false;
        }
    }
    view.SetBrushSize(size);
    view.SetEdgeRing(ring);
    view.SetMountainRangeWidth(range);
    // Comes after the three setters so that it applies the new size, ring and width together.
    view.ApplyBrushSettings();
    linesOut.push_back("mapeditor: brush " + std::to_string(view.GetBrushSize()) + (ring != 0 ? " ring" : "") +
                       (range != 0 ? " range " + std::to_string(range) : ""));
    return true;
}

bool CShellMapEditor::SaveStamp(CMapEditorViewWindow& view, const std::vector<std::string>& words,
                                std::vector<std::string>& linesOut, std::string& errorOut)
{
    // Captures afresh from the brushed tiles, so no capture step is needed before this one. A
    // selection with no tiles is refused before anything is saved.
    view.CaptureStampFromSelection();
    SmartPtr<CMapStamp> stamp;
    stamp.Attach(view.GetWorkingStamp());
    if (!stamp || stamp->GetTileCount() == 0) {
        errorOut = "no tiles are brushed to save as a stamp";
        return false;
    }
    const std::string name = JoinShellMapEditorWords(words, 1);
    // Without a name the stamp keeps the display name it already has, and that name is what gets
    // printed.
    if (!name.empty()) {
        stamp->SetDisplayName(name.c_str());
    }
    // Name and tile count are copied before the save, so the printed line doesn't depend on the
    // state in which the save leaves the working stamp.
    const std::string shown = stamp->GetDisplayName();
    const size_t tiles = stamp->GetTileCount();
    view.SaveStampFromSelection();
    linesOut.push_back("mapeditor: stamp " + shown + " saved, " + std::to_string(tiles) + " tiles");
    return true;
}

bool CShellMapEditor::PlaceStamp(CMapEditorViewWindow& view, const std::string& name,
                                 std::vector<std::string>& linesOut, std::string& errorOut)
{
    SmartPtr<CMapStamp> stamp;
    stamp.Attach(FindShellMapEditorStamp(name));
    if (!stamp) {
        errorOut = "there is no stamp " + name;
        return false;
    }
    // The hovered tile is read before placing, so the line names the tile the stamp was aimed at.
    // The -1,-1 stays when the view has no tool. The mouse has to be on the wanted tile before
    // this step runs.
    int32_t column = -1;
    int32_t row = -1;
    if (CMapEditorTool* tool = view.GetTool()) {
        column = tool->GetHoveredColumn();
        row = tool->GetHoveredRow();
    }
    view.PlaceStampAtHoveredTile(stamp.Get());
    linesOut.push_back("mapeditor: stamp " + stamp->GetDisplayName() + " placed at " + std::to_string(column) + "," +
                       std::to_string(row) + ", " + std::to_string(stamp->GetTileCount()) + " tiles");
    return true;
}

// Starts a save and leaves the wait for it. The map's name is a single word here, since the words
// after it are read as options, while load joins all its words into the name.
bool CShellMapEditor::Save(CMapEditorViewWindow& view, const std::vector<std::string>& words,
                           std::vector<std::string>& linesOut, std::string& errorOut)
{
    if (words.size() < 2) {
        errorOut = "do save takes a map's name, then 'noobjects' and 'randomstart'";
        return false;
    }
    int32_t noObjects = 0;
    int32_t randomStart = 0;
    for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "noobjects") {
            noObjects = 1;
        } else if (words[i] == "randomstart") {
            randomStart = 1;
        } else {
            errorOut = "do save takes a map's name, then 'noobjects' and 'randomstart'";
            return false;
        }
    }
    // Noted before the request, because IsWaitOver recognises the finished save by the path
    // differing from this one. Read afterwards, it could already hold the new path.
    m_SavedBefore = view.GetLastSavedMapPath();
    view.SetSaveFlags(noObjects, randomStart);
    view.RequestMapSave(words[1].c_str());
    m_Wait = EWait::Save;
    m_WaitFrames = 0;
    m_WaitStart = std::chrono::steady_clock::now();
    linesOut.push_back("mapeditor: saving " + words[1] + (noObjects != 0 ? " noobjects" : "") +
                       (randomStart != 0 ? " randomstart" : ""));
    return true;
}

// False means poll again next frame. True means the wait is over, whether well or badly, so the
// caller has to look at errorOut as well. Every path that returns true leaves m_Wait at None, and
// a poll without a wait returns true at once.
bool CShellMapEditor::IsWaitOver(std::vector<std::string>& linesOut, std::string& errorOut)
{
    if (m_Wait == EWait::None) {
        return true;
    }
    // The window and view are fetched again on each poll, since either can go between two frames;
    // a kept pointer would then dangle.
    CMapEditorWnd* editor = g_pMapEditorWnd;
    CMapEditorViewWindow* view = editor != nullptr ? editor->GetView() : nullptr;
    if (view == nullptr || view != CurrentMapEditorView) {
        errorOut = "the map editor's view went";
        m_Wait = EWait::None;
        return true;
    }
    ++m_WaitFrames;
    // Measured with the steady clock, so a change of the system time can't end a wait early or
    // stretch it. The message lists the readiness values to show which condition was holding
    // mapready up.
    if (std::chrono::steady_clock::now() - m_WaitStart > std::chrono::seconds(SHELL_MAP_EDITOR_MAX_SECONDS)) {
        errorOut = "the map editor's step was not over within " + std::to_string(SHELL_MAP_EDITOR_MAX_SECONDS) +
                   " s, " + std::to_string(m_WaitFrames) + " frames (world " +
                   std::to_string(editor->IsMapReady()) + ", builds " +
                   std::to_string(editor->GetMapBuildCount()) + ", map graphics " +
                   std::to_string(view->IsMapGfxReady() ? 1 : 0) + ")";
        m_Wait = EWait::None;
        return true;
    }
    switch (m_Wait) {
    case EWait::MapReady: {
        // All three must hold: a world, its graphics, and a build newer than the noted count. The
        // last one keeps the old map, still ready right after newmap or load, from ending the
        // wait.
        const bool ready = editor->IsMapReady() != 0 && view->IsMapGfxReady() &&
                           editor->GetMapBuildCount() > m_BuildsBefore;
        // The settle count grows on frames where the map is ready, because the left test stops the
        // increment otherwise. With two settle frames the first and second ready polls return
        // false, and the third goes on.
        if (!ready || ++m_SettleFrames <= SHELL_MAP_EDITOR_SETTLE_FRAMES) {
            return false;
        }
        // Clears the mark, so a later mapready without a new newmap or load accepts the map
        // already there instead of waiting for another build.
        m_BuildsBefore = -1;
        const CSectorMapper* mapper = GetWorldSectorMapper();
        linesOut.push_back("mapeditor: map ready " + std::to_string(mapper != nullptr ? mapper->GetMapWidth() : 0) +
                           " x " +
                           std::to_string(mapper != nullptr ? mapper->GetMapHeight() : 0));
        break;
    }
    case EWait::Save:
        // The save is over when the path has changed and no thumbnail is pending; the new path
        // alone could appear while the picture is still being made.
        if (view->GetLastSavedMapPath() == m_SavedBefore || view->IsThumbnailPending()) {
            return false;
        }
        linesOut.push_back("mapeditor: saved " + view->GetLastSavedMapPath());
        break;
    case EWait::Picture:
        if (view->IsThumbnailPending()) {
            return false;
        }
        linesOut.push_back("mapeditor: map picture " + std::to_string(view->GetScreenshotWidth()) + " x " +
                           std::to_string(view->GetScreenshotHeight()));
        break;
    case EWait::None:
        break;
    }
    m_Wait = EWait::None;
    return true;
}

// Prints the view's lists, the tile info and then a digest of the map, so that two runs can be
// compared by text. The first two lines come out even when there is no map.
void CShellMapEditor::PrintLists(const CMapEditorViewWindow& view, std::vector<std::string>& linesOut) const
{
    int32_t starts = 0;
    for (int32_t slot = 0; slot < CMapEditorViewWindow::START_SLOTS; ++slot) {
        // A slot counts as placed when its x is 0 or above; a negative x marks a slot without a
        // start.
        if (view.GetPlayerStart(slot).x >= 0.0f) {
            ++starts;
        }
    }
    char line[512];
    std::snprintf(line, sizeof(line),
                  "mapeditor: lists starts %d, random starts %zu, tactical starts %zu, npc spawns %zu, quest spawns "
                  "%zu, creature spawns %zu, random resources %zu, random huts %zu, wildlands %zu, escape tiles "
                  "%zu, minor factions %zu, modifiers %zu, blocked tiles %zu; brushed %zu, placed objects %zu",
                  int(starts), view.GetRandomStarts().size(), view.GetTacticalStarts().size(),
                  view.GetNPCSpawns().size(), view.GetQuestSpawns().size(), view.GetCreatureSpawns().size(),
                  view.GetRandomResources().size(), view.GetRandomGoodieHuts().size(), view.GetWildlands().size(),
                  view.GetEscapeTiles().size(), view.GetMinorFactions().size(), view.GetTileModifiers().size(),
                  view.GetBlockedTiles().size(), view.GetBrushedTileCount(), view.GetPlacedObjectCount());
    linesOut.push_back(line);
    // Line breaks become bars so that the info stays one printed line, whatever number of rows it
    // has.
    std::string info = view.GetTileInfoText();
    for (char& c : info) {
        if (c == '\n') {
            c = '|';
        }
    }
    linesOut.push_back("mapeditor: info " + (info.empty() ? std::string("-") : info));

    // The map as a save captures it, so the digest follows what a saved
    // map would hold.
    CWorld* world = GetWorld();
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (world == nullptr || world->MapData == nullptr || mapper == nullptr) {
        linesOut.push_back("mapeditor: map none");
        return;
    }
    SmartPtr<CMapSaver> image(new CMapSaver());
    if (image->CaptureFromWorld(mapper, world->MapData, 0) == 0) {
        linesOut.push_back("mapeditor: map not captured");
        return;
    }
    // The FNV starting value. The digest depends on the order of mixing, so the same tiles or
    // objects in another list order give another digest, and a change to the fields or their order
    // below makes earlier digests incomparable.
    uint32_t digest = 2166136261u;
    for (const SMapFileTile& tile : image->GetTiles()) {
        digest = MixShellMapEditorDigest(digest, tile.category);
        digest = MixShellMapEditorDigest(digest, tile.environment);
        digest = MixShellMapEditorDigest(digest, tile.terrainIndex);
        digest = MixShellMapEditorDigest(digest, tile.secondTerrainIndex);
        // Heights go in as rounded hundredths: 1.234 becomes 123. Differences too small to change
        // that number leave the digest alone, while the exact float bits would let tiny
        // calculation differences alter it.
        digest = MixShellMapEditorDigest(digest, std::lround(double(tile.height) * 100.0));
        digest = MixShellMapEditorDigest(digest, tile.road);
    }
    for (const SMapFileObject& object : image->GetMapObjects()) {
        // Packs both coordinates into one number: x 3 and y 5 give 196613. The pairs stay distinct
        // as long as y lies within 0 to 65535; the 64-bit product keeps a large x from
        // overflowing.
        digest = MixShellMapEditorDigest(digest, int64_t(object.x) * 65536 + object.y);
        digest = MixShellMapEditorDigest(digest, object.kind);
    }
    for (const SMapFileRiverTile& river : image->GetRiverTiles()) {
        digest = MixShellMapEditorDigest(digest, int64_t(river.x) * 65536 + river.y);
    }
    // Improvements and cities enter the digest by position alone, so a change to another of their
    // properties doesn't show there. Forests and swamps are not mixed in at all; the line below
    // gives their counts.
    for (const auto* list : {&image->GetImprovements(), &image->GetCities()}) {
        for (const SMapFileImprovement& improvement : *list) {
            digest = MixShellMapEditorDigest(digest, int64_t(improvement.x) * 65536 + improvement.y);
        }
    }
    // The buffer can be used again because the earlier push_back copied its text into a string.
    // The digest is printed as eight hex digits with leading zeros, which keeps its width fixed.
    std::snprintf(line, sizeof(line),
                  "mapeditor: map %d x %d digest %08x: forests %zu, swamps %zu, river tiles %zu, objects %zu, "
                  "improvements %zu, cities %zu",
                  int(image->GetTileWidth()), int(image->GetTileHeight()), unsigned(digest),
                  image->GetForests().size(), image->GetSwampForests().size(), image->GetRiverTiles().size(),
                  image->GetMapObjects().size(), image->GetImprovements().size(), image->GetCities().size());
    linesOut.push_back(line);
}
