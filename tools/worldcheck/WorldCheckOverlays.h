#pragma once

#include "engine/Core/SmartPtr.h"
#include "tools/worldcheck/WorldCheckTileView.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CDXSASEngine;
class CEditorGuidelinesGraphic;
class CEditorTileGraphic;
class CFamilyTreeNode;
class CMapTextGraphic;
class CSceneNode;
class CTileEditorBaseGraphic;
class CTileHighlightGraphic;
class IScene;
struct SWorldCheckCameraPose;

// What the overlay options ask for: the map view's tile highlight, the map
// labels, the editors' marks and plate.
struct SWorldCheckOverlayOptions
{
    bool highlight = false;       // --highlight X,Y,R: a disc round the tile
    int32_t highlightX = 0;
    int32_t highlightY = 0;
    int32_t highlightRadius = 0;
    std::string highlightTexture = "gfx/TileSelectionTexture.png";
    bool highlightColourGiven = false;   // --highlight-color R,G,B,A: the tint a map view gives
    float highlightColour[4] = {1.0f, 1.0f, 1.0f, 0.25f};
    bool labels = false;          // --labels: each city's name
    std::string labelFace = "Trajan Pro";
    bool labelTextGiven = false;  // --label-text: one more label, over the camera's target
    std::string labelText;
    std::vector<std::pair<int32_t, int32_t>> editorTiles;   // --editor-tiles X:Y,...
    bool tilePlate = false;       // --tile-plate MASK
    uint32_t tilePlateMask = 0;
    std::string effect;           // --effect NAME: an effect sequence at the camera's target
    int32_t familyTreePlayer = -1;   // --family-tree PLAYER: the player's family tree; -1 none
    int32_t familyChildren = 0;   // --family-children N: the head married and given N children first
    std::string rulesFile;        // --rules FILE: rule values over the definitions' before the game
};

// What ParseWorldCheckOverlayOption made of an option.
enum class EWorldCheckOverlayParse
{
    NOT_OVERLAY,   // not an overlay option
    SWITCH,        // a switch read; no value taken
    VALUE,         // the option and its value read
    BAD,           // the value was missing or malformed
};

// One option and the argument after it (null at the end of the line).
EWorldCheckOverlayParse ParseWorldCheckOverlayOption(const char* option, const char* value,
                                                     SWorldCheckOverlayOptions& overlays);

// The overlays over the run's scene, made once the ground is built as the
// map views and editors make theirs: the highlight refreshed before every
// frame, a label over each city (a group node at the city's hub tile,
// turned to face the camera, the text centred on it), the editor grid
// (--grid) over the whole map a little above the camera's target, the
// editor's marks on the tiles' corner heights and the tile editor's plate
// round the world's origin, a player's family tree as the kingdom window
// lays it out round a point high over the world's origin (the window's own
// scene stands apart from the map), and an effect sequence drawn through an effect
// render node, the effect manager and renderer made as the game's start
// makes them and stepped every frame as its frame does. What cannot be made is left out with its line;
// the rest is drawn.
//
// Threads: the game thread.
class CWorldCheckOverlays
{
public:
    CWorldCheckOverlays(const SWorldCheckOverlayOptions& options, bool grid) : m_Options(options), m_Grid(grid) {}
    ~CWorldCheckOverlays();
    CWorldCheckOverlays(const CWorldCheckOverlays&) = delete;
    CWorldCheckOverlays& operator=(const CWorldCheckOverlays&) = delete;

    // After the definitions, before the game: the rule values of --rules
    // set over the definitions'. False, with an "ERROR: " line, for a file
    // that cannot be read, holds no value or names a value the rules lack.
    bool ApplyRules() const;
    // Once the game started: false, with an "ERROR: " line, for a
    // highlight or editor tile outside the map.
    bool CheckTiles() const;
    // After the map and the camera; false as CheckTiles (nothing made then).
    // The effects' definitions lie under installFolder.
    bool Build(IScene* scene, const SWorldCheckCameraPose& pose, const std::string& installFolder);
    // Before each frame's scene update: the highlight refreshed, the
    // labels' effect handles fetched.
    void BeforeUpdate(IScene* scene, float seconds);
    // The tile editor view's post effects for the run's draw node; null
    // without the plate or until they are set up.
    CDXSASEngine* GetTileViewPostEngine() const { return m_TileView.GetPostEngine(); }
    // A line per overlay made: what it holds.
    void PrintSummary() const;
    // Every overlay out of the scene and let go, before the scene goes.
    void Release();

private:
    void BuildHighlight(IScene* scene);
    void BuildLabel(IScene* scene, const char* text, float x, float y, float z, float pitch);
    void BuildLabels(IScene* scene, const SWorldCheckCameraPose& pose);
    void BuildGrid(IScene* scene, const SWorldCheckCameraPose& pose);
    void BuildEditorTiles(IScene* scene);
    void BuildTilePlate(IScene* scene);
    void BuildFamilyTree(IScene* scene);
    void StartEffect(IScene* scene, const SWorldCheckCameraPose& pose, const std::string& installFolder);
    // Hung under the scene's root; one reference kept.
    void Keep(IScene* scene, CSceneNode* node);

    const SWorldCheckOverlayOptions& m_Options;
    bool m_Grid;
    std::vector<SmartPtr<CSceneNode>> m_Nodes;   // under the root
    CTileHighlightGraphic* m_Highlight = nullptr;   // borrowed from m_Nodes
    std::vector<CMapTextGraphic*> m_LabelGraphics;   // borrowed from m_Nodes' groups
    uint32_t m_Labels = 0;
    uint32_t m_LabelsLeftOut = 0;
    uint32_t m_EditorTiles = 0;
    CFamilyTreeNode* m_FamilyTree = nullptr;   // the head's node, one reference
    int32_t m_FamilyMembers = 0;   // the nodes the tree was built with
    bool m_EffectsMade = false;   // the effect manager and renderer are this run's
    int32_t m_EffectHandle = -1;
    uint32_t m_EffectRenderSets = 0;   // the renderer's last update
    int m_ParticleEffectsOffBefore = 0;   // the draw nodes' option before the effect
    CWorldCheckTileView m_TileView;   // open with the plate
};
