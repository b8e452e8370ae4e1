#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "game/Screens/Popups/EndGameGraphData.h"

#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CGraph;

// Page 1 of the end-game screen: one line graph at a time of the major
// factions' development over the game, for the category chosen with five
// buttons (population, income, mana, research, might), one line a faction
// in its display colour, and a list of the factions whose check boxes hide
// and show single lines. Minor factions, monsters and champion players are
// left out. The ranges are worked out once over every faction when the
// page is filled (ComputeGraphData): hiding a line keeps the axes.
//
// Made without a parent by the end-game screen, which attaches it; one
// page for the program (GetEndGameHistorySubWnd).
// Threads: main thread.
class CEndGameHistorySubWnd : public classEditFieldWin
{
public:
    static constexpr const char* WINDOW_NAME = "EndGameHistorySubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/EndGameHistorySubWnd.zudedo";
    static constexpr const char* STRING_TABLE = "EndGameHistorySubWnd";
    enum EControl : uint32_t
    {
        CONTROL_PLAYER_LIST = 0,     // "Endgame_Player_ListGrid"
        CONTROL_GRAPH = 1,           // "Endgame_Grid"
        CONTROL_TOP_VALUE = 2,       // "Endgame_Top_Value"
        CONTROL_BOTTOM_VALUE = 3,    // "Endgame_Bottom_Value"
        CONTROL_LAST_DATE = 4,       // "Endgame_Bottom_Right_Value"
        CONTROL_FIRST_DATE = 5,      // "Endgame_Bottom_Left_Value"
        CONTROL_FIRST_CATEGORY = 6,  // "EndGame_Cat_Button_1" .. "EndGame_Cat_Button_5"
        CONTROL_COUNT = 11
    };

    explicit CEndGameHistorySubWnd(MWin* parent);
    // Clears the page's global when it is this page.
    ~CEndGameHistorySubWnd() override;

    // Once: the controls from the layout and the buttons' texts.
    void Initialize() override;
    void LoadResources() override;
    // Also waits for the player row's layout; initialises the page once
    // its layout is there.
    int PollResources() override;
    void ReleaseResources() override;
    // A category button selects its category; mouse moves and clicks are
    // taken, everything else is left.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The world's major factions, their figures and rows, category 0 drawn.
    void Populate();
    // Control 6..10 selects category 0..4 (exactly that button selected)
    // and redraws; other indices are ignored.
    void SelectCategory(uint32_t controlIndex);
    // The current category's lines (unchecked rows' left out), ranges and
    // axis labels; nothing without a graph or figures.
    void DrawGraph();
    // The figures, the lines and the rows gone; category 0.
    void Clear();
    const char* GetPageTitle() const;

    const std::vector<int32_t>& GetPlayerIndices() const { return m_PlayerIndices; }
    const std::vector<GraphData>& GetGraphData() const { return m_GraphData; }
    int32_t GetCurrentCategory() const { return m_CurrentCategory; }
    CCustomListBox* GetPlayerList() const { return m_PlayerList; }
    CGraph* GetGraph() const { return m_Graph; }

private:
    void BuildPlayers();
    void ComputeGraphData();

    CCustomListBox* m_PlayerList = nullptr;   // control 0, owned by the layout
    int32_t m_CategoryIds[END_GAME_GRAPH_CATEGORY_COUNT] = {0, 1, 2, 3, 4};
    std::string m_CategoryNames[END_GAME_GRAPH_CATEGORY_COUNT];
    CGraph* m_Graph = nullptr;                // control 1, owned by the layout
    std::vector<int32_t> m_PlayerIndices;
    int32_t m_CurrentCategory = 0;
    std::vector<GraphData> m_GraphData;
    bool m_RowLayoutQueued = false;
};

// The one page; null before the end-game screen made it and once deleted.
CEndGameHistorySubWnd* GetEndGameHistorySubWnd();
