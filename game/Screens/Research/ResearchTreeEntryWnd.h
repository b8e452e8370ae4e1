#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Screens/TreeSceneViewWindow.h"

#include <cstdint>
#include <string>

class CAnimatedSlider;
class CCustomListGrid;
class CPlayer;
class CResearchTreeUnlockEntryWnd;
class CTechData;
class CTechDataInfoCard;
class CTechManager;
class IMWin3DGraphic;
struct SUnlockInfo;

// The window of one technology node of the research tree, drawn into the
// tree view by the node's window graphic: the technology's medallion, its
// name, its turns to research (its cost when the player gathers no
// research), its progress in the category colour and a grid of icons of
// what it unlocks. A click selects its technology in the research tab, a
// double click makes it the research (LearnFromTree); resting on it shows
// the card of the unlock icon under the mouse, else the technology's card.
//
// The player is the tech manager's owner (the tab passes the local
// player's manager).
//
// Layout "screens/ResearchTreeEntryWnd.zudedo", window name
// "ResearchTreeEntryWnd"; the window takes its container's size.
//
// Ownership: one reference on the technology and on the card it shows; the
// tech manager and the window graphic are borrowed (the player's, the
// tree node's: both outlive the window). The unlock grid owns its cells.
// Threads: game (GUI) thread.
class CResearchTreeEntryWnd : public classEditFieldWin, public IResearchTreeEntry
{
public:
    static constexpr const char* WINDOW_NAME = "ResearchTreeEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/ResearchTreeEntryWnd.zudedo";
    // The status bar's range: progress in percent.
    static constexpr int32_t PROGRESS_RANGE = 100;
    enum EControl : uint32_t
    {
        CONTROL_CONTAINER = 0,     // "Tech_Entry_Container"
        CONTROL_SELECTION = 1,     // "Tech_Entry_Selection"
        CONTROL_STATUS = 2,        // "Tech_Entry_Status"
        CONTROL_MEDALLION = 3,     // "Tech_Madallion_Image"
        CONTROL_NAME = 4,          // "Tech_Entry_Name_Title"
        CONTROL_TURNS = 5,         // "Tech_Entry_Turns_Title"
        CONTROL_NAME_BACK = 6,     // "Tech_Entry_Name_Back"
        CONTROL_UNLOCK_GRID = 7,   // "Tech_Unlocks_GridList"
        CONTROL_COUNT = 8
    };

    static const char* const* GetControlNames();

    // Layout loaded at once; selection frame hidden and white, medallion
    // and status bar mouse-transparent, the bar gliding, the two texts
    // pre-rendered. parent may be null (a tree node's window has none).
    explicit CResearchTreeEntryWnd(MWin* parent);
    // The children go here, before the edit-field part.
    ~CResearchTreeEntryWnd() override;

    // Holds the technology (the previous let go), turns -1; the medallion
    // and the turns for a technology; always the progress and the unlocks.
    void SetTech(CTechData* tech);
    // Then the progress and the unlocks.
    void SetTechManager(CTechManager* manager);

    // Turns from the player's research per turn and the points the manager
    // has stored: -1 without a player or research; the name; the turns
    // text: the cost (clamped to an int) at -1, the turns when above 0,
    // empty at 0.
    void RefreshTurns();
    // The bar in the category colour toward the researched percent (100
    // for a technology learned). Nothing without technology, manager or bar.
    void RefreshProgress();
    // The grid emptied and refilled with the player's five unlock lists
    // (items, improvements, unit types, listed, abilities), laid out again.
    void FillUnlocks();
    // One cell for the unlock: icon, tooltip "name" or "name: extra", and
    // by the definition's kind the improvement, item, spell or unit-type
    // card (unit type for playerIndex); another kind, or none, is tinted
    // with the highlight colour when the unlock is highlighted. Null
    // without a grid.
    CResearchTreeUnlockEntryWnd* AddUnlockCell(const SUnlockInfo& unlock, int32_t playerIndex);

    // The selection frame shown or hidden.
    void SetSelected(bool selected);
    // ARGB tint of the selection frame.
    void SetSelectionTint(uint32_t argb);
    // The technology's card (for the local player and the window's turns)
    // as a tooltip at the screen point; 1 when shown. 0 without a world,
    // technology or tooltip manager.
    int ShowTechCardAt(int32_t screenX, int32_t screenY);
    // Hit tests of the unlock grid at a point in the window graphic's own
    // coordinates: x the window's pixels from its left, -z its pixels from
    // its top. The first cell whose rectangle (borders included) holds it;
    // null without a grid.
    CResearchTreeUnlockEntryWnd* FindUnlockEntryAt(float x, float z);
    // The tooltip text of the last cell holding the point; true when it is
    // not empty. text is emptied first.
    bool GetUnlockToolTipTextAt(float x, float z, std::string& text);

    // Left click, button click and the tree's select (0x8006, 0x8020,
    // 0x8036): the research tab selects this technology (1). Mouse moves and
    // right clicks are swallowed (1); the rest 0.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The graphic that draws the window in the tree view; its transform
    // turns the view's hit points into the window's pixels. Borrowed; null
    // takes hit points as the graphic's own coordinates (x, z).
    void SetSceneGraphic(IMWin3DGraphic* graphic) { m_SceneGraphic = graphic; }
    IMWin3DGraphic* GetSceneGraphic() const { return m_SceneGraphic; }
    // A hit point of the view (world units) in the graphic's own
    // coordinates: x right, z up, from the window's top left corner.
    void WorldToGraphicPoint(float worldX, float worldY, float worldZ, float& x, float& z);

    // IResearchTreeEntry: the view's world hit points go through
    // WorldToGraphicPoint; the double click is LearnFromTree.
    IResearchTreeUnlockEntry* FindUnlockEntryAt(float x, float y, float z) override;
    int GetUnlockTextAt(float x, float y, float z, std::string& text) override;
    int ShowTechnologyCardAt(int32_t screenX, int32_t screenY) override;
    void OnDoubleClick(float x, float y, float z) override;

    // Borrowed; null for none.
    CTechData* GetTech() const { return m_Tech.Get(); }
    CTechManager* GetTechManager() const { return m_TechManager; }
    // -1 until computed, or when no turn count exists.
    int32_t GetTurns() const { return m_Turns; }
    CCustomListGrid* GetUnlockGrid() const { return m_UnlockGrid; }
    // The card last shown (borrowed); null before.
    CTechDataInfoCard* GetTechCard() const { return m_TechCard.Get(); }

private:
    // The owner of the tech manager; null without one.
    CPlayer* GetPlayer() const;

    SmartPtr<CTechData> m_Tech;
    CTechManager* m_TechManager = nullptr;      // borrowed
    CCustomListGrid* m_UnlockGrid = nullptr;    // a child control
    CAnimatedSlider* m_StatusBar = nullptr;     // a child control
    IMWin3DGraphic* m_SceneGraphic = nullptr;   // borrowed
    SmartPtr<CTechDataInfoCard> m_TechCard;
    int32_t m_Turns = -1;
};

// The research tab learns its selected technology and the kingdom window
// hides (CResearchSubWnd::LearnSelectedTech with closeAfter); nothing
// without the tab.
void LearnFromTree();
