/*
 * Shows a player's closing figures and finds the score's place among the historical figures.
 * SetPlayer drives the page: it calls Initialize so that the controls exist, copies the values
 * into members, sets the portrait, then runs FillStats and FillRanks, which work from those
 * copies. The result text arrives separately through SetResult. LoadResources queues the layout of
 * the ranking rows, and PollResources returns 0 until it is ready. Clear empties the list and the
 * portrait but keeps the copied figures.
 */
#include "game/Screens/Popups/EndGameRankSubWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/HistoricalFigureDef.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/Popups/EndGameRankEntryWnd.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/World/World.h"

#include <cstdio>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace
{
// The page constructed last is the one found here; the pointer does not own it.
CEndGameRankSubWnd* g_EndGameRankSubWnd = nullptr;

// Array position equals control id. Titles sit at the even ids 2 to 10, each followed by its value
// at the odd id.
constexpr const char* END_GAME_RANK_CONTROL_NAMES[CEndGameRankSubWnd::CONTROL_COUNT] = {
    "Endgame_Player_Rank_Image", "Endgame_Rank_Text",        "Endgame_Player_Title_1",
    "Endgame_Player_Value_1",    "Endgame_Player_Title_2",   "Endgame_Player_Value_2",
    "Endgame_Player_Title_3",    "Endgame_Player_Value_3",   "Endgame_Player_Title_4",
    "Endgame_Player_Value_4",    "Endgame_Player_Title_5",   "Endgame_Player_Value_5",
    "Endgame_Player_Rank_Title", "Endgame_Rank_List",        "Endgame_Player_Portrait",
    "Endgame_Player_Name_Title", "Endgame_Player_Info_Tint",
};

// The labels of the figures, title controls 2, 4, ... 10.
constexpr const char* END_GAME_STAT_LABELS[] = {"Result", "Population", "Time", "Points", "GameLength"};

// Shared by LoadResources and PollResources, so that what is queued and what is waited for stay
// the same.
#define END_GAME_RANK_ROW_LAYOUTS {CEndGameRankEntryWnd::LAYOUT_FILE}

// Every listed figure, each held for as long as the list lives.
class CEndGameFigureList
{
public:
    CEndGameFigureList() { GetAllHistoricalFigureDefs(m_Figures); }
    ~CEndGameFigureList()
    {
        for (CHistoricalFigureDef* figure : m_Figures) {
            figure->Release();
        }
    }
    // A copy would hold the same pointers and release each figure a second time.
    CEndGameFigureList(const CEndGameFigureList&) = delete;
    CEndGameFigureList& operator=(const CEndGameFigureList&) = delete;

    // The pointers are good while this object lives, so a caller must not keep them longer without
    // a reference of its own.
    const std::vector<CHistoricalFigureDef*>& Get() const { return m_Figures; }

private:
    std::vector<CHistoricalFigureDef*> m_Figures;
};
} // namespace

CEndGameRankSubWnd::CEndGameRankSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    g_EndGameRankSubWnd = this;
}

CEndGameRankSubWnd::~CEndGameRankSubWnd()
{
    // If a newer page has taken over the global, deleting this one must leave it alone.
    if (g_EndGameRankSubWnd == this) {
        g_EndGameRankSubWnd = nullptr;
    }
}

void CEndGameRankSubWnd::Initialize()
{
    // Both PollResources and SetPlayer call this, in whichever order they come; once the page is
    // initialised, further calls do nothing.
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(END_GAME_RANK_CONTROL_NAMES[index], index);
    }
    // SetPlayer can get here before the layout has arrived, so it is then loaded on the spot.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // The type is registered before the controls are created, so that the layout can make the
    // portrait as a scene view and the cast below can succeed.
    CUnitSceneViewWindow::RegisterUserType();
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CEndGameRankSubWnd", END_GAME_RANK_CONTROL_NAMES, CONTROL_COUNT);
    SetStaticText(CONTROL_RANK_TITLE, GetString("EpicRanking", 0, 0));
    // Null when the control is missing or of another type, which is why the other methods test
    // m_RankList and m_Portrait before use.
    m_RankList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_RANK_LIST));
    if (m_RankList != nullptr) {
        m_RankList->SetMouseTransparent(true);
    }
    m_Portrait = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_PORTRAIT));
    if (m_Portrait != nullptr) {
        m_Portrait->SetOwner(this);
        m_Portrait->Show();
    }
    classEditFieldWin::Initialize();
}

void CEndGameRankSubWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutQueued, END_GAME_RANK_ROW_LAYOUTS);
    classEditFieldWin::LoadResources();
}

int CEndGameRankSubWnd::PollResources()
{
    // Comes before the wait for the row layout, so the page's own controls can be made while the
    // rows are still loading.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    if (!AreExtraLayoutsReady(END_GAME_RANK_ROW_LAYOUTS)) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CEndGameRankSubWnd::ReleaseResources()
{
    // Clear goes through m_RankList and m_Portrait, so it runs before the base releases its
    // resources.
    Clear();
    m_FactionName.clear();
    classEditFieldWin::ReleaseResources();
}

intptr_t CEndGameRankSubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                           uintptr_t /*data*/)
{
    // Mouse moves and plain clicks are taken by the page; other messages are answered with 0.
    switch (GetMWinCode(message)) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}

void CEndGameRankSubWnd::SetPlayer(CPlayer* player)
{
    CWorld* world = GetWorld();
    if (player == nullptr || world == nullptr) {
        return;
    }
    Initialize();
    m_Score = player->GetScore();
    m_Population = int32_t(player->GetTotalPopulation());
    // Years passed since turn 1, not the calendar year: if turn 1 is year 100 and the present turn
    // is year 112, this is 12. On turn 1 it is 0.
    m_Years = world->GetYearOfTurn(world->TurnNumber) - world->GetYearOfTurn(1);
    m_Colour = player->GetDisplayColor(1);
    const char* faction = player->GetFactionDisplayName();
    // A std::string must not be assigned a null pointer, so a missing name becomes an empty one.
    m_FactionName = faction != nullptr ? faction : "";

    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player->GetSovereign());
    if (m_Portrait != nullptr) {
        if (sovereign) {
            // Scene name, unit and animation are all set before RefreshScene is called.
            m_Portrait->SetCutSceneName(PORTRAIT_CUT_SCENE);
            m_Portrait->SetUnit(sovereign.Get());
            m_Portrait->SetAnimation(PORTRAIT_ANIMATION_TYPE, -1);
            m_Portrait->RefreshScene();
        } else {
            EchoDebugMessage("WARNING: CEndGameRankSubWnd: player %d has no sovereign, the portrait stays empty",
                             player->GetPlayerIndex());
            m_Portrait->ClearScene(false);
        }
    }
    FillStats();
    FillRanks();
}

void CEndGameRankSubWnd::SetResult(const char* text)
{
    SetStaticText(CONTROL_RESULT_VALUE, text != nullptr ? text : "");
}

const char* CEndGameRankSubWnd::GetPageTitle() const
{
    return GetTableString(STRING_TABLE, "Score", 0, 0);
}

void CEndGameRankSubWnd::Clear()
{
    if (m_RankList != nullptr) {
        m_RankList->RemoveAllEntries();
    }
    // The old index pointed into the rows just removed.
    m_RankIndex = -1;
    if (m_Portrait != nullptr) {
        m_Portrait->ResetScene();
        m_Portrait->SetUnit(nullptr);
    }
}

// Writes the labels and values from the members, apart from the result's value, which SetResult
// supplies.
void CEndGameRankSubWnd::FillStats()
{
    SetStaticText(CONTROL_FACTION_NAME, m_FactionName.c_str());
    for (uint32_t i = 0; i < std::size(END_GAME_STAT_LABELS); ++i) {
        // Steps over the value controls: i = 0 gives title control 2, i = 4 gives 10.
        SetStaticText(CONTROL_FIRST_TITLE + 2 * i, GetString(END_GAME_STAT_LABELS[i], 0, 0));
    }
    SetStaticText(CONTROL_POPULATION_VALUE, std::to_string(m_Population).c_str());
    char text[128];
    // Gives "< 1 Year" for 0, "1 Year" for 1 and "12 Years" for 12, with the words taken from the
    // string table. A text too long for the buffer is cut off, still terminated.
    if (m_Years == 0) {
        std::snprintf(text, sizeof(text), "< 1 %s", GetString("Year", 0, 0));
    } else {
        std::snprintf(text, sizeof(text), "%d %s", m_Years, GetString(m_Years == 1 ? "Year" : "Years", 0, 0));
    }
    SetStaticText(CONTROL_YEARS_VALUE, text);
    SetStaticText(CONTROL_SCORE_VALUE, std::to_string(m_Score).c_str());
    SetControlTintColor(CONTROL_INFO_TINT, m_Colour, false);
    const CWorld* world = GetWorld();
    // Pads to two digits, so 7 hours and 5 minutes read "07:05"; 120 hours keep all three digits.
    // Without a world it reads "00:00".
    std::snprintf(text, sizeof(text), "%02d:%02d", world != nullptr ? world->PlayTimeHours : 0,
                  world != nullptr ? world->PlayTimeMinutes : 0);
    SetStaticText(CONTROL_PLAYED_VALUE, text);
}

void CEndGameRankSubWnd::FillRanks()
{
    m_RankIndex = -1;
    if (m_RankList == nullptr) {
        return;
    }
    m_RankList->RemoveAllEntries();
    // Holds the figures through the loop. They can be released on return because the rows read
    // them just while being made.
    const CEndGameFigureList figures;
    const char* unknown = GetString("UnknownRank", 0, 0);
    CCustomListBoxEntry* reached = nullptr;
    for (const CHistoricalFigureDef* figure : figures.Get()) {
        // The first figure whose score is not above the player's is the rank; an equal score
        // counts. With figures of 900, 500 and 200 and a score of 600, the first row is unknown,
        // the second is the rank and the third is known, so m_RankIndex is 1. Once reached is set,
        // no later figure can be the rank.
        const bool isRank = reached == nullptr && figure->GetRankScore() <= m_Score;
        const bool known = reached != nullptr || isRank;
        auto* row = new (std::nothrow) CEndGameRankEntryWnd(m_RankList, figure, known, unknown);
        // A failed allocation drops this figure's row and the loop goes on.
        if (row == nullptr) {
            continue;
        }
        m_RankList->AddEntry(row, 0, false);
        if (!isRank) {
            continue;
        }
        reached = row;
        // Taken from the list's count and not from the loop, so a skipped row does not shift it.
        m_RankIndex = int32_t(m_RankList->GetEntryCount()) - 1;
        if (figure->GetPortrait().empty()) {
            EchoDebugMessage("WARNING: CEndGameRankSubWnd: figure '%s' has no portrait, the picture stays empty",
                             figure->GetInternalName());
        }
        // A name from data: one that is not a data picture shows nothing.
        const std::string portrait = ResolveScreenPicture("CEndGameRankSubWnd", figure->GetPortrait());
        SetPictureFrame(CONTROL_RANK_IMAGE, portrait.c_str(), true);
        SetFormattedText(CONTROL_RANK_TEXT, figure->GetBackstory().c_str());
    }
    // Nothing is selected when the score lies below that of every figure.
    if (reached != nullptr) {
        m_RankList->SetSelectedEntry(reached, false, false);
    }
    m_RankList->LayoutRows();
}

CEndGameRankSubWnd* GetEndGameRankSubWnd()
{
    return g_EndGameRankSubWnd;
}
