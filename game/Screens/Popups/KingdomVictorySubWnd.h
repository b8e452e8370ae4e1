#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CCustomListBox;

// The kingdom window's victory page, the main page of the kingdom report:
// the local player's standing (sovereign, population, cities, power
// rating) in the details list and the titles and texts of the four kinds of
// victory (conquest, diplomacy, the quest path, the spell path). It only
// reads the model and handles no input; its content is rebuilt at every
// Show. The timeline, the progress bars and the trait and faction lists are
// left in their layout's resting state here.
//
// Made without a parent by the kingdom report, which attaches it.
// Threads: game thread.
class CKingdomVictorySubWnd : public classEditFieldWin
{
public:
    static constexpr const char* WINDOW_NAME = "KingdomVictorySubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/KingdomVictorySubWnd.zudedo";
    static constexpr const char* STRING_TABLE = "KingdomVictorySubWnd";
    static constexpr const char* DETAILS_ENTRY_LAYOUT = "screens/KingdomVictoryDetailsEntryWnd.zudedo";

    enum EControl : uint32_t
    {
        CONTROL_CONTAINER = 0,               // "Kingdom_Victory_Container"
        CONTROL_TITLE_TINT = 1,              // "Kingdom_Victory_Title_Tint"
        CONTROL_SOVEREIGN_PICTURE = 2,       // "Kingdom_Victory_Sovereign_Picture"
        CONTROL_NAME_TITLE = 3,              // "Kingdom_Victory_Name_Title"
        CONTROL_SOVEREIGN_NAME = 6,          // "Kingdom_Victory_Sovereign_Name_Title"
        CONTROL_DETAILS_LIST = 8,            // "Kingdom_Victory_Details_List"
        CONTROL_FACTION_NAME = 9,            // "Kingdom_Victory_Sovereign_Title3"
        CONTROL_FACTION_CREST = 10,          // "Kingdom_Victory_Sovereign_Picture2"
        CONTROL_CONQUEST_TITLE = 12,         // "Kingdom_Victory_Conquest_Title"
        CONTROL_CONQUEST_TEXT = 13,          // "Kingdom_Victory_Conquest_Text"
        CONTROL_DIPLOMATIC_TITLE = 18,       // "Kingdom_Victory_Diplomatic_Title"
        CONTROL_DIPLOMATIC_TEXT = 19,        // "Kingdom_Victory_Diplomatic_Text"
        CONTROL_QUEST_TITLE = 24,            // "Kingdom_Victory_Quest_Title"
        CONTROL_QUEST_TEXT = 25,             // "Kingdom_Victory_Quest_Text"
        CONTROL_SPELL_TITLE = 34,            // "Kingdom_Victory_Spell_Title"
        CONTROL_SPELL_TEXT = 35,             // "Kingdom_Victory_Spell_Text"
        CONTROL_TYPES_TINT = 46,             // "Kingdom_Victory_Types_Tint"
        CONTROL_COUNT = 47
    };

    explicit CKingdomVictorySubWnd(MWin* parent);
    ~CKingdomVictorySubWnd() override;

    void Initialize() override;
    // The base's show, then the page rebuilt (nothing without a world or a
    // local player).
    void Show() override;
    // The page rebuilt while it shows (a spell victory's cast ended);
    // nothing while hidden, where the next Show rebuilds it.
    void Refresh() override;
    void LoadResources() override;
    int PollResources() override;
    // Handles nothing.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    CCustomListBox* GetDetailsList() const { return m_DetailsList; }

private:
    void BuildControlMap();
    void FillDetails();

    CCustomListBox* m_DetailsList = nullptr;   // control 8, owned by the layout
    bool m_ExtraLayoutsQueued = false;
};
