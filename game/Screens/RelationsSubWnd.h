#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CCustomListBox;
class CPlayer;
class CRelationsSubWndEntry;

// The kingdom window's relations tab (context 3): the major factions the
// local player has met, each with its relation towards the local player,
// and the chosen faction in detail (description, sovereign, vitals,
// resources, a computer player's reasons, treaties, foreign policy). Speak
// opens the diplomacy screen with that faction; Done closes the kingdom
// window.
//
// A view: it reads the model and opens other screens; it changes nothing.
// The shown player is kept as an index and looked up at each use.
//
// Made once by the kingdom window, attached to its main sheet (or made
// without a parent and attached later); registers as "CRelationsSubWnd".
// Its lists own their rows. Threads: game thread.
class CRelationsSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CRelationsSubWnd";
    static constexpr const char* WINDOW_NAME = "RelationsSubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/RelationsSubWnd.zudedo";
    static constexpr const char* STRING_TABLE = "RelationsSubWnd";
    static constexpr const char* SPEAK_TALK_NAME = "Talk_Greeting_Generic";

    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,           // "Relations_Screen_Title"
        CONTROL_SPEAK = 1,           // "Relations_Speak_Button"
        CONTROL_DONE = 2,            // "Relations_Done_Button"
        CONTROL_FACTION_NAME = 3,    // "Relations_Faction_Name_Title"
        CONTROL_DESCRIPTION = 4,     // "Relations_Foreign_Policy_List2"
        CONTROL_TINT_BACK = 5,       // "Relations_Info_Card_Tint_Back"
        CONTROL_PORTRAIT = 6,        // "Relations_Sovereign_Portriat"
        CONTROL_FACTION_LIST = 7,    // "Relations_List_Back_1"
        CONTROL_DETAILS_LIST = 8,    // "Relations_Foreign_Policy_List"
        CONTROL_RELATIONS_LIST = 9,  // "Relations_Relations_List"
        CONTROL_COUNT = 10
    };

    explicit CRelationsSubWnd(MWin* parent);
    ~CRelationsSubWnd() override;

    void Initialize() override;
    void LoadResources() override;
    int PollResources() override;
    void Refresh() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Files the names, creates the controls, sets the fixed texts and
    // keeps the three lists.
    void SetupControls();
    // The faction list rebuilt; Speak disabled until a row qualifies.
    void FillFactionList();
    // Nothing for a null player.
    void ShowFactionDetails(CPlayer* player);
    // 1 Speak, 2 Done; other indices nothing.
    void OnButton(uint32_t controlIndex);

    // -1 while none is shown.
    int32_t GetShownPlayerIndex() const { return m_ShownPlayerIndex; }
    CCustomListBox* GetFactionList() const { return m_FactionList; }
    CCustomListBox* GetDetailsList() const { return m_DetailsList; }
    CCustomListBox* GetRelationsList() const { return m_RelationsList; }

private:
    // Speak with the row's faction (a level of 0 does nothing), then the
    // kingdom window hidden.
    void SpeakWith(const CRelationsSubWndEntry* row);
    void FillDetailsList(CPlayer* player);
    void FillRelationsList(CPlayer* player);
    CRelationsSubWndEntry* GetSelectedFactionRow() const;

    CCustomListBox* m_FactionList = nullptr;     // control 7, owned by the layout
    CCustomListBox* m_DetailsList = nullptr;     // control 8
    CCustomListBox* m_RelationsList = nullptr;   // control 9
    int32_t m_ShownPlayerIndex = -1;
    bool m_ExtraLayoutsQueued = false;
};
