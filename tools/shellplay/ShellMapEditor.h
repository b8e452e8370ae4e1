#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class CMapEditorViewWindow;
class CMapEditorWnd;

// The map editor's steps a shellplay script takes, the calls the editor's
// buttons, lists and keys make (an input command "do STEP ..."):
//
//   do newmap TYPE STYLE SEED [blank] [noobjects]   the new-map parameters
//                               (a map type and one of its styles by
//                               internal or display name, or by index, and
//                               the dialog's two options) and the seed,
//                               kept: a new editor world is made.
//                               "mapeditor: new map TYPE STYLE seed SEED"
//   do load NAME                the saved map of that name is loaded into
//                               a new editor world: "mapeditor: load NAME"
//   do mapready                 waits until the editor's world is made and
//                               the view's map graphics are complete, then
//                               two frames: "mapeditor: map ready W x H"
//   do tool KIND [DEFINITION]   the tool (pointer, wand, land, mountain,
//                               cliff, beach, water, forest, river, road,
//                               stamp, environment, shard, goodiehut, quest,
//                               resource, improvement, npc, creature, prop,
//                               destroy, start, blocked, escape,
//                               minorfaction, modifier, wildlands, triggers,
//                               restrictions) with what its list would
//                               choose: a terrain type for the terrain
//                               tools (the kind's first without one), an
//                               object type, tile design or stamp, a start
//                               choice (random, attacker, defender or a
//                               slot 0..7), an environment or modifier
//                               number, a trigger's name (a world-tile
//                               trigger of that name is made when none has
//                               it). "mapeditor: tool KIND (N) DEFINITION"
//   do brush SIZE [ring] [range W]   brush size 1..9, the edge ring, the
//                               mountain range's width
//   do rotation N               the tool's rotation 0..7, 9 random
//   do capture                  the brushed tiles captured into the stamp
//                               being made: "mapeditor: captured N tiles"
//   do savestamp [NAME]         captured again and written (under the
//                               display name when given): "mapeditor:
//                               stamp NAME saved, N tiles"
//   do stamp NAME               the stamp of that internal or display name
//                               placed at the hovered tile
//   do save NAME [noobjects] [randomstart]   the map saved under the name
//                               with its thumbnail; waits for the write:
//                               "mapeditor: saved FILE"
//   do mappicture               the full-map picture; waits for it
//   do lists                    each placed-item list's size, the brushed
//                               tiles and placed objects, the hovered tile's
//                               info line and a digest of the map's tiles
//                               and objects as a save would capture them
//
// Threads: the game thread.
class CShellMapEditor
{
public:
    static bool IsStep(const std::vector<std::string>& words);

    // false with the reason in errorOut; the lines to print in linesOut.
    bool Run(const std::vector<std::string>& words, std::vector<std::string>& linesOut, std::string& errorOut);
    // Whether the last step left a wait (mapready, save, mappicture).
    bool IsWaiting() const { return m_Wait != EWait::None; }
    // True once the wait is over, with its lines; an error ends it.
    bool IsWaitOver(std::vector<std::string>& linesOut, std::string& errorOut);

private:
    enum class EWait
    {
        None,
        MapReady,
        Save,
        Picture,
    };

    bool NewMap(CMapEditorWnd& editor, const std::vector<std::string>& words, std::vector<std::string>& linesOut,
                std::string& errorOut);
    bool Tool(CMapEditorWnd& editor, CMapEditorViewWindow& view, const std::vector<std::string>& words,
              std::vector<std::string>& linesOut, std::string& errorOut);
    bool Brush(CMapEditorViewWindow& view, const std::vector<std::string>& words, std::vector<std::string>& linesOut,
               std::string& errorOut);
    bool SaveStamp(CMapEditorViewWindow& view, const std::vector<std::string>& words,
                   std::vector<std::string>& linesOut, std::string& errorOut);
    bool PlaceStamp(CMapEditorViewWindow& view, const std::string& name, std::vector<std::string>& linesOut,
                    std::string& errorOut);
    bool Save(CMapEditorViewWindow& view, const std::vector<std::string>& words, std::vector<std::string>& linesOut,
              std::string& errorOut);
    void PrintLists(const CMapEditorViewWindow& view, std::vector<std::string>& linesOut) const;

    EWait m_Wait = EWait::None;
    int32_t m_WaitFrames = 0;
    std::chrono::steady_clock::time_point m_WaitStart;
    // mapready: the editor's build count a world asked for must pass (-1:
    // none asked for since the last wait; the world there counts).
    int32_t m_BuildsBefore = -1;
    int32_t m_SettleFrames = 0;
    std::string m_SavedBefore;
};
