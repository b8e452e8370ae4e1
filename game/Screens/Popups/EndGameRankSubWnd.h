#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CPlayer;
class CUnitSceneViewWindow;

// Page 2 of the end-game screen: the player's figures (result, population,
// years reigned, points, time played), the sovereign in a scene view, and
// the player's place among the historical figures: the first figure, in
// the order the definitions list them, whose rank score the player's score
// reaches. That figure's portrait and story head the page; figures listed
// before it stay unknown rows, it and those after it are shown.
//
// Made without a parent by the end-game screen, which attaches it; one
// page for the program (GetEndGameRankSubWnd).
// Threads: main thread.
class CEndGameRankSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* WINDOW_NAME = "EndGameRankSubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/EndGameRankSubWnd.zudedo";
    static constexpr const char* STRING_TABLE = "EndGameRankSubWnd";
    static constexpr const char* PORTRAIT_CUT_SCENE = "ChooseSovereignScene";
    static constexpr int32_t PORTRAIT_ANIMATION_TYPE = 54;
    enum EControl : uint32_t
    {
        CONTROL_RANK_IMAGE = 0,      // "Endgame_Player_Rank_Image"
        CONTROL_RANK_TEXT = 1,       // "Endgame_Rank_Text"
        CONTROL_FIRST_TITLE = 2,     // "Endgame_Player_Title_1", value 3, ... title 10, value 11
        CONTROL_RESULT_VALUE = 3,
        CONTROL_POPULATION_VALUE = 5,
        CONTROL_YEARS_VALUE = 7,
        CONTROL_SCORE_VALUE = 9,
        CONTROL_PLAYED_VALUE = 11,
        CONTROL_RANK_TITLE = 12,     // "Endgame_Player_Rank_Title"
        CONTROL_RANK_LIST = 13,      // "Endgame_Rank_List"
        CONTROL_PORTRAIT = 14,       // "Endgame_Player_Portrait"
        CONTROL_FACTION_NAME = 15,   // "Endgame_Player_Name_Title"
        CONTROL_INFO_TINT = 16,      // "Endgame_Player_Info_Tint"
        CONTROL_COUNT = 17
    };

    explicit CEndGameRankSubWnd(MWin* parent);
    // Clears the page's global when it is this page.
    ~CEndGameRankSubWnd() override;

    void Initialize() override;
    void LoadResources() override;
    // Also waits for the rank row's layout; initialises the page once its
    // layout is there.
    int PollResources() override;
    // Clear, the faction name emptied, then the base's.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The player's figures, portrait and rank; nothing without a player or
    // a world.
    void SetPlayer(CPlayer* player);
    void SetResult(const char* text);
    const char* GetPageTitle() const;
    // The rows and the portrait's scene gone.
    void Clear();

    CCustomListBox* GetRankList() const { return m_RankList; }
    CUnitSceneViewWindow* GetPortrait() const { return m_Portrait; }
    int32_t GetScore() const { return m_Score; }
    int32_t GetYears() const { return m_Years; }
    // The list index of the player's rank; -1 when no figure is reached.
    int32_t GetRankIndex() const { return m_RankIndex; }

private:
    void FillStats();
    void FillRanks();

    CCustomListBox* m_RankList = nullptr;          // control 13, owned by the layout
    CUnitSceneViewWindow* m_Portrait = nullptr;    // control 14, owned by the layout
    int32_t m_Score = 0;
    int32_t m_Population = 0;
    int32_t m_Years = 0;
    uint32_t m_Colour = 0xFFFFFFFFu;
    std::string m_FactionName;
    int32_t m_RankIndex = -1;
    bool m_RowLayoutQueued = false;
};

// The one page; null before the end-game screen made it and once deleted.
CEndGameRankSubWnd* GetEndGameRankSubWnd();
