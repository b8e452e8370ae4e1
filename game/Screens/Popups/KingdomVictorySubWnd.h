#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CCustomListBox;
class CImprovementType;
class CPlayer;
class CWorld;

// The kingdom window's victory page, the main page of the kingdom report:
// the local player's standing (sovereign, population, settlements, power,
// champion and quest levels, the faction's traits), the game's timeline and
// the progress toward the four kinds of victory: conquest (the rivals
// destroyed), diplomacy (the rivals allied), the quest path (the research
// and the three mastery quests) and the spell path (the research, the four
// towers of magic and the casting of the great spell). It only reads the
// model and handles no input; its content is rebuilt at every Show.
//
// Made without a parent by the kingdom report, which attaches it.
// Threads: game thread.
class CKingdomVictorySubWnd : public classEditFieldWin
{
public:
    static constexpr const char* WINDOW_NAME = "KingdomVictorySubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/KingdomVictorySubWnd.zudedo";
    static constexpr const char* STRING_TABLE = "KingdomVictorySubWnd";
    static constexpr int32_t TOWER_COUNT = 4;
    // The tower icons' pictures: the prefix then "0.png" (not begun) to
    // "3.png" (complete).
    static const char* const TOWER_IMAGE_PREFIXES[TOWER_COUNT];
    // The relation colours cover the levels 0 to 11.
    static constexpr int32_t RELATION_COLOR_COUNT = 12;

    enum EControl : uint32_t
    {
        CONTROL_CONTAINER = 0,                 // "Kingdom_Victory_Container"
        CONTROL_TITLE_TINT = 1,                // "Kingdom_Victory_Title_Tint"
        CONTROL_SOVEREIGN_PICTURE = 2,         // "Kingdom_Victory_Sovereign_Picture"
        CONTROL_NAME_TITLE = 3,                // "Kingdom_Victory_Name_Title": "Timeline"
        CONTROL_TIMELINE_BAR = 4,              // "Kingdom_Victory_Conquest_Status2"
        CONTROL_SEASON = 5,                    // "Kingdom_Victory_Conquest_Status_Title2"
        CONTROL_DATE = 6,                      // "Kingdom_Victory_Sovereign_Name_Title"
        CONTROL_SEASONS_LEFT = 7,              // "Kingdom_Victory_Level_Title"
        CONTROL_DETAILS_LIST = 8,              // "Kingdom_Victory_Details_List"
        CONTROL_FACTION_NAME = 9,              // "Kingdom_Victory_Sovereign_Title3"
        CONTROL_FACTION_CREST = 10,            // "Kingdom_Victory_Sovereign_Picture2"
        CONTROL_TRAITS_LIST = 11,              // "Kingdom_Victory_Conquest_List3"
        CONTROL_CONQUEST_TITLE = 12,           // "Kingdom_Victory_Conquest_Title"
        CONTROL_CONQUEST_TEXT = 13,            // "Kingdom_Victory_Conquest_Text"
        CONTROL_CONQUEST_STATUS_TITLE = 14,    // "Kingdom_Victory_Conquest_Status_Title"
        CONTROL_CONQUEST_BAR = 15,             // "Kingdom_Victory_Conquest_Status"
        CONTROL_CONQUEST_LIST_TITLE = 16,      // "Kingdom_Victory_Conquest_Title2"
        CONTROL_CONQUEST_LIST = 17,            // "Kingdom_Victory_Conquest_List"
        CONTROL_DIPLOMATIC_TITLE = 18,         // "Kingdom_Victory_Diplomatic_Title"
        CONTROL_DIPLOMATIC_TEXT = 19,          // "Kingdom_Victory_Diplomatic_Text"
        CONTROL_DIPLOMATIC_STATUS_TITLE = 20,  // "Kingdom_Victory_Diplomatic_Status_Title"
        CONTROL_DIPLOMATIC_BAR = 21,           // "Kingdom_Victory_Diplomatic_Status"
        CONTROL_DIPLOMATIC_LIST_TITLE = 22,    // "Kingdom_Victory_Conquest_Title3"
        CONTROL_DIPLOMATIC_LIST = 23,          // "Kingdom_Victory_Diplomatic_List"
        CONTROL_QUEST_TITLE = 24,              // "Kingdom_Victory_Quest_Title"
        CONTROL_QUEST_TEXT = 25,               // "Kingdom_Victory_Quest_Text"
        CONTROL_QUEST_RESEARCH_TITLE = 26,     // "Kingdom_Victory_Quest_Status_Title_1"
        CONTROL_QUEST_RESEARCH_BAR = 27,       // "Kingdom_Victory_Quest_Status_1"
        CONTROL_QUEST1_TITLE = 28,             // "Kingdom_Victory_Quest_Status_Title_2"
        CONTROL_QUEST1_BAR = 29,               // "Kingdom_Victory_Quest_Status_2"
        CONTROL_QUEST2_TITLE = 30,             // "Kingdom_Victory_Quest_Status_Title_3"
        CONTROL_QUEST2_BAR = 31,               // "Kingdom_Victory_Quest_Status_3"
        CONTROL_QUEST3_TITLE = 32,             // "Kingdom_Victory_Quest_Status_Title_4"
        CONTROL_QUEST3_BAR = 33,               // "Kingdom_Victory_Quest_Status_4"
        CONTROL_SPELL_TITLE = 34,              // "Kingdom_Victory_Spell_Title"
        CONTROL_SPELL_TEXT = 35,               // "Kingdom_Victory_Spell_Text"
        CONTROL_SPELL_RESEARCH_TITLE = 36,     // "Kingdom_Victory_Spell_Status_Title_3"
        CONTROL_SPELL_RESEARCH_BAR = 37,       // "Kingdom_Victory_Spell_Status_3"
        CONTROL_CONSTRUCTION_TITLE = 38,       // "Kingdom_Victory_Spell_Status_Title_1"
        CONTROL_CONSTRUCTION_BAR = 39,         // "Kingdom_Victory_Spell_Status_1"
        CONTROL_TOWER_1 = 40,                  // "Kingdom_Victory_Tower_1" .. "_4": 40 to 43
        CONTROL_CASTING_TITLE = 44,            // "Kingdom_Victory_Spell_Status_Title_2"
        CONTROL_CASTING_BAR = 45,              // "Kingdom_Victory_Spell_Status_2"
        CONTROL_TYPES_TINT = 46,               // "Kingdom_Victory_Types_Tint"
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
    // The three row layouts are queued beside the page's own.
    void LoadResources() override;
    int PollResources() override;
    // Handles nothing.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // A tower's icon: its picture "<prefix>0.png" .. "<prefix>3.png" by the
    // share of needed labour done (0 %: 0, above 0: 1, from 50 %: 2, from
    // 100 %: 3) and its tooltip. The share is taken signed and held to
    // 0..100 %, so a negative or zero need shows stage 0.
    void SetConstructionIcon(uint32_t control, const char* prefix, int32_t needed, int32_t done,
                             const CImprovementType* improvement);

    // The colour of a relation level (0..1 a channel), its whole part held
    // to 0..11 (a NaN reads as 0).
    static void GetRelationColor(float level, float rgba[4]);

    CCustomListBox* GetDetailsList() const { return m_DetailsList; }
    CCustomListBox* GetTraitsList() const { return m_TraitsList; }
    CCustomListBox* GetConquestList() const { return m_ConquestList; }
    CCustomListBox* GetDiplomaticList() const { return m_DiplomaticList; }

private:
    void BuildControlMap();
    void Fill();
    void FillDetails(CPlayer& player);
    void FillTraits(CPlayer& player);
    void FillTimeline(CWorld& world);
    void FillConquest(CWorld& world, const CPlayer& local);
    void FillDiplomacy(CWorld& world, const CPlayer& local);
    void FillQuestPath(const CPlayer& player);
    void FillSpellPath(const CPlayer& player);
    void SetText(uint32_t control, const char* text);
    void SetBar(uint32_t control, int32_t range, int32_t value);
    void SetControlToolTip(uint32_t control, const char* text);

    // Controls 8, 11, 17 and 23, owned by the layout.
    CCustomListBox* m_DetailsList = nullptr;
    CCustomListBox* m_TraitsList = nullptr;
    CCustomListBox* m_ConquestList = nullptr;
    CCustomListBox* m_DiplomaticList = nullptr;
    bool m_ExtraLayoutsQueued = false;
};
