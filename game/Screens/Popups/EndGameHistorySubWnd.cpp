/*
 * Fills the history page and redraws its graph. Populate collects the major factions' world
 * indices, has the figures of all categories computed once into m_GraphData, builds one checked
 * row a faction and draws category 0. Category buttons arrive through HandleMessage and
 * SelectCategory, which only pick another record and redraw. The order of m_PlayerIndices is
 * shared state: series i and row i are both built from it, and DrawGraph pairs them by that
 * number. The controls must exist before drawing, so Populate initialises the page first.
 */
#include "game/Screens/Popups/EndGameHistorySubWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/Graph.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Player/Player.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/Popups/EndGamePlayerEntryWnd.h"
#include "game/World/World.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <string>

namespace
{
CEndGameHistorySubWnd* g_EndGameHistorySubWnd = nullptr;

// Indexed by EControl: Initialize registers entry i as control i, so the order here must follow
// the enum.
constexpr const char* END_GAME_HISTORY_CONTROL_NAMES[CEndGameHistorySubWnd::CONTROL_COUNT] = {
    "Endgame_Player_ListGrid", "Endgame_Grid",         "Endgame_Top_Value",    "Endgame_Bottom_Value",
    "Endgame_Bottom_Right_Value", "Endgame_Bottom_Left_Value", "EndGame_Cat_Button_1", "EndGame_Cat_Button_2",
    "EndGame_Cat_Button_3", "EndGame_Cat_Button_4", "EndGame_Cat_Button_5",
};

// Entry k names the text for category k, which sits on button CONTROL_FIRST_CATEGORY + k.
constexpr const char* END_GAME_CATEGORY_KEYS[END_GAME_GRAPH_CATEGORY_COUNT] = {
    "GraphPop", "GraphIncome", "GraphMana", "GraphResearch", "GraphMight"};

// Queueing and polling share this one list, so the page waits for exactly the layouts it asked
// for.
#define END_GAME_HISTORY_ROW_LAYOUTS {CEndGamePlayerEntryWnd::LAYOUT_FILE}

// One byte of a 32-bit ARGB colour as 0 to 1. For 0xFF336699, shift 16 gives 0x33 = 51, so 0.2 for
// red, and shift 24 gives 1.0 for alpha.
float EndGameColourChannel(uint32_t colour, int shift)
{
    return float((colour >> shift) & 0xFFu) / 255.0f;
}
// A bound of the axis as a whole number: held to the int's range, so a
// finite but huge history value never converts out of range.
std::string EndGameAxisLabel(float value)
{
    if (!std::isfinite(value)) {
        return "0";
    }
    // Held in double because a float cannot represent INT32_MAX exactly and would round it up past
    // the int range. The conversion then drops any fraction.
    const double held = std::fmin(std::fmax(double(value), double(INT32_MIN)), double(INT32_MAX));
    return std::to_string(int32_t(held));
}
} // namespace

CEndGameHistorySubWnd::CEndGameHistorySubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    for (int32_t k = 0; k < END_GAME_GRAPH_CATEGORY_COUNT; ++k) {
        m_CategoryNames[k] = GetTableString(STRING_TABLE, END_GAME_CATEGORY_KEYS[k], 0, 0);
    }
    g_EndGameHistorySubWnd = this;
}

CEndGameHistorySubWnd::~CEndGameHistorySubWnd()
{
    // Only the page currently registered clears the global, so deleting an older page leaves a
    // newer one reachable.
    if (g_EndGameHistorySubWnd == this) {
        g_EndGameHistorySubWnd = nullptr;
    }
}

void CEndGameHistorySubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(END_GAME_HISTORY_CONTROL_NAMES[index], index);
    }
    // Populate can get here before polling has seen a layout, so it is loaded now if absent; the
    // controls are created from it below.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CEndGameHistorySubWnd", END_GAME_HISTORY_CONTROL_NAMES, CONTROL_COUNT);
    RouteButtonMessagesToSelf();
    m_PlayerList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_PLAYER_LIST));
    m_Graph = dynamic_cast<CGraph*>(GetControl(CONTROL_GRAPH));
    if (m_PlayerList != nullptr) {
        m_PlayerList->SetOwner(this);
    }
    if (m_Graph != nullptr) {
        m_Graph->SetOwner(this);
        m_Graph->Initialize();
    }
    for (int32_t k = 0; k < END_GAME_GRAPH_CATEGORY_COUNT; ++k) {
        // Read again: the shell may make the page before the texts are in.
        m_CategoryNames[k] = GetTableString(STRING_TABLE, END_GAME_CATEGORY_KEYS[k], 0, 0);
        SetButtonText(CONTROL_FIRST_CATEGORY + uint32_t(k), m_CategoryNames[k].c_str());
    }
    classEditFieldWin::Initialize();
}

void CEndGameHistorySubWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutQueued, END_GAME_HISTORY_ROW_LAYOUTS);
    classEditFieldWin::LoadResources();
}

int CEndGameHistorySubWnd::PollResources()
{
    // Runs as soon as the page's own layout is in, even while the row layout is still awaited.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    if (!AreExtraLayoutsReady(END_GAME_HISTORY_ROW_LAYOUTS)) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CEndGameHistorySubWnd::ReleaseResources()
{
    // Clear works on the graph and the list, so it comes before the base class releases its
    // resources.
    Clear();
    classEditFieldWin::ReleaseResources();
}

intptr_t CEndGameHistorySubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                              uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        // The low 16 bits of the message carry the control index. The click counts as handled even
        // when SelectCategory ignores that index.
        SelectCategory(message & 0xFFFFu);
        return 1;
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}

void CEndGameHistorySubWnd::Populate()
{
    Initialize();
    BuildPlayers();
    m_CurrentCategory = 0;
    for (int32_t k = 0; k < END_GAME_GRAPH_CATEGORY_COUNT; ++k) {
        SetControlSelected(CONTROL_FIRST_CATEGORY + uint32_t(k), k == 0);
    }
    DrawGraph();
}

void CEndGameHistorySubWnd::SelectCategory(uint32_t controlIndex)
{
    if (controlIndex < CONTROL_FIRST_CATEGORY ||
        controlIndex >= CONTROL_FIRST_CATEGORY + uint32_t(END_GAME_GRAPH_CATEGORY_COUNT)) {
        return;
    }
    // The range check above keeps this unsigned subtraction from wrapping: control 8 gives
    // category 2.
    m_CurrentCategory = int32_t(controlIndex - CONTROL_FIRST_CATEGORY);
    for (int32_t k = 0; k < END_GAME_GRAPH_CATEGORY_COUNT; ++k) {
        SetControlSelected(CONTROL_FIRST_CATEGORY + uint32_t(k), k == m_CurrentCategory);
    }
    DrawGraph();
}

void CEndGameHistorySubWnd::DrawGraph()
{
    // m_GraphData is empty before Populate and after Clear, so a draw at those times leaves the
    // page untouched.
    if (m_Graph == nullptr || m_CurrentCategory < 0 || size_t(m_CurrentCategory) >= m_GraphData.size()) {
        return;
    }
    m_Graph->ClearSeries();
    const GraphData& data = m_GraphData[size_t(m_CurrentCategory)];
    for (int32_t i = 0; i < data.GetSeriesCount(); ++i) {
        const auto* row = m_PlayerList != nullptr && uint32_t(i) < m_PlayerList->GetEntryCount()
                              ? dynamic_cast<const CEndGamePlayerEntryWnd*>(m_PlayerList->GetEntry(uint32_t(i)))
                              : nullptr;
        if (row != nullptr && row->IsChecked() == 0) {
            continue;
        }
        const SEndGameGraphSeries& line = data.GetSeries(i);
        // The graph takes red, green, blue, alpha, while the stored colour has alpha in its top
        // byte.
        const float colour[4] = {EndGameColourChannel(line.colour, 16), EndGameColourChannel(line.colour, 8),
                                 EndGameColourChannel(line.colour, 0), EndGameColourChannel(line.colour, 24)};
        m_Graph->SetSeries(i, colour, line.points, false);
    }
    m_Graph->SetRange(uint32_t(data.xMin), uint32_t(data.xMax), data.yMin, data.yMax, true);
    // Without a world the two date labels keep their previous text.
    if (CWorld* world = GetWorld()) {
        SetStaticText(CONTROL_FIRST_DATE, world->FormatGameDate(data.xMin));
        SetStaticText(CONTROL_LAST_DATE, world->FormatGameDate(data.xMax));
    }
    SetStaticText(CONTROL_BOTTOM_VALUE, EndGameAxisLabel(data.yMin).c_str());
    SetStaticText(CONTROL_TOP_VALUE, EndGameAxisLabel(data.yMax).c_str());
}

void CEndGameHistorySubWnd::Clear()
{
    m_PlayerIndices.clear();
    m_GraphData.clear();
    if (m_Graph != nullptr) {
        m_Graph->ClearSeries();
        // DrawGraph would return early now that the figures are gone, so the emptied graph is
        // rebuilt directly.
        m_Graph->Rebuild();
    }
    if (m_PlayerList != nullptr) {
        m_PlayerList->RemoveAllEntries();
    }
    m_CurrentCategory = 0;
}

const char* CEndGameHistorySubWnd::GetPageTitle() const
{
    return GetTableString(STRING_TABLE, "History", 0, 0);
}

void CEndGameHistorySubWnd::BuildPlayers()
{
    // Holds world player indices, not positions: major factions at 0, 3 and 5 become series and
    // rows 0, 1 and 2.
    m_PlayerIndices.clear();
    const CWorld* world = GetWorld();
    for (int32_t i = 0; world != nullptr && i < world->GetNumPlayers(); ++i) {
        const CPlayer* player = world->GetPlayer(i);
        if (player != nullptr && player->IsMajorFaction() != 0) {
            m_PlayerIndices.push_back(i);
        }
    }
    // Comes before the list check, so the graph has its figures even when the layout supplied no
    // list.
    ComputeGraphData();
    if (m_PlayerList == nullptr) {
        return;
    }
    m_PlayerList->RemoveAllEntries();
    for (int32_t index : m_PlayerIndices) {
        auto* row = new (std::nothrow) CEndGamePlayerEntryWnd(m_PlayerList, this);
        if (row == nullptr) {
            continue;
        }
        row->SetPlayer(index);
        // Rows start checked because DrawGraph leaves out unchecked ones; the first drawing thus
        // shows every faction.
        row->SetChecked(1);
        m_PlayerList->AddEntry(row, 0, false);
    }
    m_PlayerList->LayoutRows();
}

// Gathers colour and log for each listed faction and passes them to the global function of the
// same name, which this member hides, hence the leading :: on that call. Without a world the turn
// axis ends at turn 1.
void CEndGameHistorySubWnd::ComputeGraphData()
{
    const CWorld* world = GetWorld();
    std::vector<SEndGameGraphPlayer> players;
    players.reserve(m_PlayerIndices.size());
    for (int32_t index : m_PlayerIndices) {
        const CPlayer* player = world != nullptr ? world->GetPlayer(index) : nullptr;
        SEndGameGraphPlayer shown;
        shown.playerIndex = index;
        if (player != nullptr) {
            shown.colour = player->GetDisplayColor(0);
            shown.log = player->GetHistoryLog();
        }
        if (shown.log == nullptr) {
            EchoDebugMessage("WARNING: CEndGameHistorySubWnd: player %d kept no history, its lines stay empty",
                             index);
        }
        // A faction without a log is added too; skipping it would shift every later series away
        // from its row.
        players.push_back(shown);
    }
    ::ComputeGraphData(players, world != nullptr ? world->TurnNumber : 1, m_GraphData);
}

CEndGameHistorySubWnd* GetEndGameHistorySubWnd()
{
    return g_EndGameHistorySubWnd;
}
