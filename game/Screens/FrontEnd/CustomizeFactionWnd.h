#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <functional>
#include <string>

class CAbilityBonusOption;
class CCustomListBox;
class CFactionConfig;
class CLogoType;
class CRaceType;
class CSpinner;
class CUnit;
class CUnitSceneViewWindow;

// The custom faction editor (popup kind 17, "CustomizeFactionWnd"): the
// player makes a faction of his own. Its names, allegiance, race, crest,
// strengths and weaknesses bought from a points budget, colours and a
// description are set on a fresh faction each opening; Save writes it into
// the user's "Race" folder and enters it in the faction list at once. A 3D
// view shows a unit of the chosen race in the faction's colours.
//
// Mode 0: opened by the workshop menu, returns there. Mode 1: opened by the
// sovereign creator, returns to it (with the new faction's internal name on
// Save).
//
// Files by concern: CustomizeFactionWnd.cpp (window slots, messages,
// opening and closing, names, race, crests, tabs, the 3D view),
// CustomizeFactionAbilities.cpp (points and conflicts of the strengths and
// weaknesses), CustomizeFactionSave.cpp (SaveFaction, Finish, a new race).
//
// Ownership: the faction, the race, the default crest and the scene unit are
// held with one reference each. The scene unit is made outside the world's
// registries and is only ever shown. The list owns its rows.
//
// Threads: main thread.
class CCustomizeFactionWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CCustomizeFactionWnd";
    static constexpr const char* WINDOW_NAME = "CustomizeFactionWnd";
    static constexpr const char* LAYOUT_FILE = "screens/CustomizeFactionWnd.zudedo";
    static constexpr const char* STRING_TABLE = "CustomizeFactionWnd";
    static constexpr const char* DEFAULT_CREST = "CustomLogoType_Zerevara";
    static constexpr const char* CUT_SCENE_NAME = "CustomizeFactionScene";
    static constexpr const char* SCENE_UNIT_NAME = "CCustomizeFactionWnd::Update3DScene";
    static constexpr const char* INTERNAL_NAME_PREFIX = "CustomFaction_";
    static constexpr const char* FILE_NAME_PREFIX = "Faction_";
    static constexpr const char* TECH_TREE = "TechTree_Vuzoviz";
    static constexpr int32_t CREST_COUNT = 64;

    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,               // "Custom_Faction_Screen_Title"
        CONTROL_NAME_TITLE = 1,          // "Custom_Faction_Name_Title"
        CONTROL_SHORT_NAME_TITLE = 2,    // "Custom_Faction_Short_Name_Title"
        CONTROL_CREST_TITLE = 3,         // "Custom_Faction_Short_Name_Title3"
        CONTROL_ALLEGIANCE_TITLE = 4,    // "Custom_Faction_Race_Title"
        CONTROL_KINGDOM_TITLE = 5,       // "Custom_Faction_Race_Name_Title_1"
        CONTROL_EMPIRE_TITLE = 6,        // "Custom_Faction_Race_Name_Title_2"
        CONTROL_RACE_TITLE = 7,          // "Custom_Faction_Race_Title2"
        CONTROL_POINTS_TITLE = 8,        // "Custom_Faction_Points_Title"
        CONTROL_POINTS_VALUE = 9,        // "Custom_Faction_Points_Value"
        CONTROL_TAB_TITLE_1 = 10,        // "Custom_Faction_Options_Tab_Title_1"
        CONTROL_TAB_TITLE_2 = 11,        // "Custom_Faction_Options_Title_2"
        CONTROL_TAB_TITLE_3 = 12,        // "Custom_Faction_Options_Title_3"
        CONTROL_TAB_TITLE_4 = 13,        // "Custom_Faction_Options_Title_4"
        CONTROL_NAME = 14,               // "Custom_Faction_Name_Value"
        CONTROL_SHORT_NAME = 15,         // "Custom_Faction_Short_Name_Value"
        CONTROL_RANDOM_NAME = 16,        // "Custom_Faction_Name_Rand_Button"
        CONTROL_TAB_1 = 17,              // "Custom_Faction_Options_Tab_1"
        CONTROL_TAB_2 = 18,              // "Custom_Faction_Options_Tab_2"
        CONTROL_TAB_3 = 19,              // "Custom_Faction_Options_Tab_3"
        CONTROL_TAB_4 = 20,              // "Custom_Faction_Options_Tab_4"
        CONTROL_CREST_NEXT = 21,         // "Custom_Faction_Crest_Next_Button"
        CONTROL_CREST_BACK = 22,         // "Custom_Faction_Crest_Back_Button"
        CONTROL_KINGDOM = 23,            // "Custom_Faction_Race_Checkbox_1"
        CONTROL_EMPIRE = 24,             // "Custom_Faction_Race_Checkbox_2"
        CONTROL_CANCEL = 25,             // "Custom_Faction_Back_Button"
        CONTROL_SAVE = 26,               // "Custom_Faction_Next_Button"
        CONTROL_LOAD = 27,               // "Custom_Faction_Save_Button"
        CONTROL_OPTION_LIST = 28,        // "Custom_Faction_Options_ListGrid"
        CONTROL_DESCRIPTION = 29,        // "Custom_Faction_History_Text"
        CONTROL_DESCRIPTION_SCROLL = 30, // "Custom_Faction_History_Text_Scroll"
        CONTROL_CREST_IMAGE = 31,        // "Custom_Faction_Crest_Image"
        CONTROL_RACE_SPINNER = 32,       // "Custom_Faction_Race_Spinner"
        CONTROL_UNIT_SCENE = 33,         // "Custom_Faction_Unit_Scene"
        CONTROL_COUNT = 34
    };

    static constexpr int32_t TAB_STRENGTHS = 0;
    static constexpr int32_t TAB_WEAKNESSES = 1;
    static constexpr int32_t TAB_COLORS = 2;
    static constexpr int32_t TAB_SUMMARY = 3;

    static constexpr int32_t MODE_WORKSHOP = 0;
    static constexpr int32_t MODE_CREATE_SOVEREIGN = 1;

    static const char* const* GetControlNames();
    // "KingdomCrest".."UmbrantCrest6", "GenericCrest1".."GenericCrest52";
    // null outside 0..CREST_COUNT-1.
    static const char* GetCrestName(int32_t position);

    // Hidden, named "CustomizeFactionWnd", attached to parent. Becomes
    // g_pCustomizeFactionWnd.
    explicit CCustomizeFactionWnd(MWin* parent = nullptr);
    ~CCustomizeFactionWnd() override;

    // ---- Window slots ----
    // Once: the controls, their texts and owners.
    void Initialize() override;
    // The row layouts asked for once, then the base.
    void LoadResources() override;
    // 0 while a row layout's texture pack is pending, else the base's answer.
    int PollResources() override;
    // The view's unit cleared; faction, crest, scene unit and race dropped.
    void ReleaseResources() override;
    // The view re-applies the post-processing settings.
    void Refresh() override;
    void OnFirstShow() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // ---- Its own slots ----
    // A fresh faction (random name, crest and colour; the race "Men") shown;
    // 0 without one (the window stays hidden), else 1.
    virtual int32_t Open(int32_t mode);
    // The view's unit cleared and the window hidden.
    virtual void Close();

    // ---- Names, race, allegiance and crest ----
    // keep 0 (or no faction): a new random base name; 1: the faction's short
    // name. The display name is the allegiance's prefix and the base name.
    void MakeNames(int32_t keep);
    void FillRaceSpinner();
    // A kingdom cannot hold the empire's races: the editor's race becomes
    // "Race_Type_Wraiths", else "Race_Type_Men", else none (warnings).
    void UpdateRaceSelectionToBeKingdomCompatable();
    void SetKingdom();
    void SetEmpire();
    void OnNameTyped();
    void OnRaceChanged();
    void NextCrest();
    void PreviousCrest();

    // ---- Tabs and rows ----
    void SetTab(int32_t tab);
    void RebuildTab();
    // The faction's options of the current tab's sign taken again from the
    // checked rows.
    void SyncTabSelections();
    void AddAbilityRow(CAbilityBonusOption* option);
    void AddColorRow(const char* name, int32_t index, int32_t useUnitColorPair);
    // Points and conflicts (CustomizeFactionAbilities.cpp).
    void RefreshAbilityAvailability(CAbilityBonusOption* toggled, int32_t chosen);
    void OnAbilityToggled(CAbilityBonusOption* option, int32_t chosen);
    // The points label ("%ld %s") and Save disabled while points < 0.
    void RefreshPointsDisplay();

    // ---- Display ----
    void RefreshFactionDisplay();
    // newUnit 1: a new scene unit of the race's male unit type.
    void Update3DScene(int32_t animation, int32_t newUnit);

    // ---- Buttons ----
    void OnButton(uint32_t index);

    // ---- Saving (CustomizeFactionSave.cpp) ----
    // The fields into the faction, its file written into the user folder and
    // the faction registered (replacing one of the same internal name). 1
    // when written and registered; 0 when the file could not be written (the
    // player is told and nothing is registered).
    int32_t SaveFaction();
    void Finish(int32_t save);
    void CreateCustomRace(const char* name, int32_t writeRaceFile, int32_t finish);
    // The folder SaveFaction and CreateCustomRace write into: the shell's
    // user folder unless a test set one.
    void SetUserFolder(const std::string& folder) { m_UserFolder = folder; }
    std::string GetUserFolder() const;

    // ---- Getters (borrowed; null without one) ----
    CFactionConfig* GetFaction() const { return m_Faction.Get(); }
    CRaceType* GetRace() const { return m_Race.Get(); }
    CLogoType* GetDefaultCrest() const { return m_DefaultCrest.Get(); }
    int32_t GetTab() const { return m_Tab; }
    int32_t GetMode() const { return m_Mode; }
    CCustomListBox* GetOptionList() const { return m_OptionList; }
    CSpinner* GetRaceSpinner() const { return m_RaceSpinner; }
    CUnitSceneViewWindow* GetSceneView() const { return m_SceneView; }
    CUnit* GetSceneUnit() const { return m_SceneUnit.Get(); }
    int32_t GetCrestPosition() const { return m_CrestPosition; }
    // The faction's remaining customisation points; 0 without a faction.
    int32_t GetPoints() const;

    // The random numbers of the crest and the faction colour: the
    // C-runtime-compatible platform::CrtRand unless a test injects its own.
    void SetRandomGenerator(std::function<int()> generator);

private:
    void BuildLayout();
    void ForgetDeletedControls();
    void SetAllegiance(int32_t empire);
    // Mode 1: the sovereign creator, with the faction of that internal name
    // (null: none); mode 0: the workshop menu.
    void ReturnToOpener(const char* factionName);
    // The player told, in a message box, that the file could not be written.
    void ShowSaveFailure(const char* path);
    void SetNameFields(const char* name, const char* shortName);
    std::string GetFieldText(uint32_t control) const;
    void DropFaction();
    void DropSceneUnit();
    int NextRandom();

    CCustomListBox* m_OptionList = nullptr;       // control 28
    CSpinner* m_RaceSpinner = nullptr;            // control 32
    CUnitSceneViewWindow* m_SceneView = nullptr;  // control 33
    SmartPtr<CRaceType> m_Race;
    SmartPtr<CLogoType> m_DefaultCrest;
    SmartPtr<CFactionConfig> m_Faction;
    SmartPtr<CUnit> m_SceneUnit;
    int32_t m_Tab = TAB_STRENGTHS;
    int32_t m_Mode = MODE_CREATE_SOVEREIGN;
    int32_t m_CrestPosition = 0;
    std::string m_UserFolder;
    std::function<int()> m_Random;
    bool m_ControlsCreated = false;
    bool m_RowResourcesAsked = false;
    bool m_FillingRaceSpinner = false;
    bool m_DescriptionShown = false;   // the description field filled this opening
};

// The one editor; null before the shell made it and once it is deleted.
extern CCustomizeFactionWnd* g_pCustomizeFactionWnd;
