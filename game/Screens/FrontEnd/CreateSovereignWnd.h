#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Screens/InfoCards/GenericInfoCard.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAbilityBonusOption;
class CCustomListBox;
class CCustomListGrid;
class CFactionConfig;
class CInfoCardWnd;
class CSpinner;
class CUnit;
class CUnitSceneViewWindow;
class CUnitType;

// The sovereign creator (popup kind 7, "CreateSovereignWnd"): the player
// makes a sovereign of his own before a game. The window holds the unit type
// being built (a copy of a faction's base sovereign), a posed preview unit of
// it and the point account; five pages shown one at a time in its page
// container do the choosing: attributes (spellbooks and history), talents,
// appearance, backstory and the developer's particle editor. Gender and
// faction rebuild the sovereign from another base type, keeping the points
// spent and the options chosen. Next and Save name it and open the card
// editor, whose Save writes it to the user's "Units" folder and hands it to
// the choose-sovereign screen; Back returns there with nothing kept.
//
// Files by concern: CreateSovereignWnd.cpp (window slots, messages, pages,
// scene, stats panel, faction spinner), CreateSovereignWndSovereign.cpp (a
// new sovereign, rebuilds, default weapon and backstory),
// CreateSovereignWndSave.cpp (naming, the card editor and the file).
//
// Ownership: the unit type, the preview unit and the base options are held
// with one reference each; the preview unit is destroyed (taken out of
// play) whenever it is dropped while the window is shown, so no saved game
// ever holds it. The pages are children of the page container once the
// controls are made (the tree deletes them); before that the window deletes
// them itself. The lists own their rows.
//
// Threads: main thread.
class CCreateSovereignWnd : public classEditFieldWin, public IGenericInfoCardSubject
{
public:
    static constexpr const char* CLASS_NAME = "CCreateSovereignWnd";
    static constexpr const char* WINDOW_NAME = "CreateSovereignWnd";
    static constexpr const char* LAYOUT_FILE = "screens/CreateSovereignWnd.zudedo";
    static constexpr const char* STRING_TABLE = "CreateSovereignWnd";
    static constexpr const char* DEFAULT_CUT_SCENE = "CreateSovereignScene_Clothes";
    static constexpr const char* PREVIEW_UNIT_NAME = "CCreateSovereignWnd::UpdateData";
    static constexpr const char* BASIC_MALE_TYPE = "Sovereign_Kingdom_Male_Basic";
    static constexpr const char* BASIC_FEMALE_TYPE = "Sovereign_Kingdom_Female_Basic";
    static constexpr const char* HISTORY_BONUS_TYPE = "Champion_History";
    static constexpr const char* DESCRIPTION_FLAVOR = "CustomSovereign_Description";
    static constexpr const char* BUDGET_RULE = "SovereignCreationCustomizationPoints";
    static constexpr int32_t DEFAULT_BUDGET = 50;

    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,            // "Sovereign_Screen_Title"
        CONTROL_NEXT = 1,             // "Sovereign_Next_Button"
        CONTROL_BACK = 2,             // "Sovereign_Back_Button"
        CONTROL_SAVE = 3,             // "Sovereign_Save_Button"
        CONTROL_SNAPSHOT = 4,         // "Sovereign_FaceBook_Button"
        CONTROL_GENDER_TITLE = 5,     // "Sovereign_Diologue_Gender_Title"
        CONTROL_MALE = 6,             // "Sovereign_Male_Checkbox"
        CONTROL_MALE_TITLE = 7,       // "Sovereign_Male_Title"
        CONTROL_FEMALE = 8,           // "Sovereign_Female_Checkbox"
        CONTROL_FEMALE_TITLE = 9,     // "Sovereign_Female_Title"
        CONTROL_NAME_TITLE = 10,      // "Sovereign_Name_Title"
        CONTROL_NAME = 11,            // "Sovereign_Name_Value"
        CONTROL_RANDOM_NAME = 12,     // "Sovereign_Name_Rand_Button"
        CONTROL_RACE_TITLE = 13,      // "Sovereign_Race_Title"
        CONTROL_FACTION = 14,         // "Sovereign_Faction_Race_Spinner"
        CONTROL_NEW_FACTION = 15,     // "Sovereign_New_Faction_Button"
        CONTROL_POINTS_TITLE = 16,    // "Sovereign_Diologue_Points_Title"
        CONTROL_POINTS_VALUE = 17,    // "Sovereign_Diologue_Points_Value"
        CONTROL_POINTS_BACK = 18,     // "Sovereign_Diologue_Points_Back"
        CONTROL_SCENE_VIEW = 19,      // "Sovereign_SceneView"
        CONTROL_TAB_1 = 20,           // "Sovereign_Tab_Button_1"
        CONTROL_TAB_TITLE_1 = 21,     // "Sovereign_Tab_Button_Title_1"
        CONTROL_TAB_2 = 22,           // "Sovereign_Tab_Button_2"
        CONTROL_TAB_TITLE_2 = 23,     // "Sovereign_Tab_Button_Title_2"
        CONTROL_TAB_3 = 24,           // "Sovereign_Tab_Button_3"
        CONTROL_TAB_TITLE_3 = 25,     // "Sovereign_Tab_Button_Title_3"
        CONTROL_TAB_4 = 26,           // "Sovereign_Tab_Button_4"
        CONTROL_TAB_TITLE_4 = 27,     // "Sovereign_Tab_Button_Title_4"
        CONTROL_PAGE_CONTAINER = 28,  // "Sovereign_Stats_Container"
        CONTROL_STATS_TITLE = 29,     // "Unit_Design_Stats_Title"
        CONTROL_STATS_LIST = 30,      // "Unit_Design_Unit_Stats_GridList"
        CONTROL_EQUIPMENT_LIST = 31,  // "Unit_Designs_Stats_Text_Back2"
        CONTROL_ABILITIES_LIST = 32,  // "Unit_Designs_Stats_Text_Back3"
        CONTROL_COUNT = 33
    };

    static constexpr int32_t PAGE_ATTRIBUTES = 1;
    static constexpr int32_t PAGE_TALENTS = 2;
    static constexpr int32_t PAGE_APPEARANCE = 3;
    static constexpr int32_t PAGE_BACKSTORY = 4;
    static constexpr int32_t PAGE_PARTICLES = 5;
    static constexpr int32_t PAGE_NONE = 6;

    static const char* const* GetControlNames();

    // Hidden, named "CreateSovereignWnd", attached to parent; the five pages
    // made without parent into their globals. Becomes g_pCreateSovereignWnd.
    explicit CCreateSovereignWnd(MWin* parent = nullptr);
    // The preview unit destroyed; unit type, base options released; pages
    // never attached to the window deleted.
    ~CCreateSovereignWnd() override;

    // ---- Window slots ----
    // Once: the controls, the pages in the container, texts and owners.
    void Initialize() override;
    // The preview unit destroyed, unit type and base options released and
    // taken from the pages, all pages hidden, the spinner's card removed.
    void Hide(bool notifyParent = false) override;
    // 0 until LoadResources ran; then the controls made (the pages taken
    // in and initialised) once the layout is in, and the base's answer.
    int PollResources() override;
    // 1 only when the five pages and the card editor exist and each reports
    // its resources ready.
    int AreResourcesReady() override;
    void LoadResources() override;
    // A new sovereign (a CCreateSovereignWndMessageData names the faction to
    // preselect; anything else counts as none).
    void SetMessageData(CMessageData* data) override;
    // Page 1 when no page is current, else the attributes page and the
    // current page refreshed.
    void Refresh() override;
    // Back to no page; scene, lists, unit type, preview unit (released, not
    // destroyed: the world may be gone) and base options dropped.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // The program's end, before the definitions go: hidden as Hide hides it,
    // so that it holds no unit type, option or unit.
    void Clear();

    // ---- IGenericInfoCardSubject: the faction spinner's tooltip ----
    void SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid) override;
    // The selected faction's chosen ability options: a title, then each
    // option's name and description between dividers.
    void FillFactionInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid);

    // ---- The pages' operations ----
    int32_t GetPointsRemaining() const { return m_PointsRemaining; }
    // Shown in control 17; Next and Save are enabled while points >= 0 and
    // disabled below (the pages cannot overspend by a rebuild or a history
    // change unnoticed).
    void SetPointsRemaining(int32_t points);
    // With a reference added; null without one.
    CUnitType* GetUnitType() const;
    // The type given again to the preview and the pages; animation -1 picks
    // one (the head sub-page: 2; else the weapon's).
    void OnUnitTypeChanged(int32_t animation);
    void SetSceneCutScene(const char* name, int32_t animation);
    // A colour channel (1-5) straight to the preview's character model.
    void SetSceneColor(int32_t index, float red, float green, float blue, float alpha);
    void SetFreeCamera();
    void RefreshScene(int32_t animation);
    void ShowPage(int32_t page);
    void HideAllPages();
    void PickDefaultDescription();
    // The default backstory from the template and the name field, unless the
    // player edited it; refresh 1 refreshes a shown backstory page.
    void ApplyDescriptionTags(int32_t refresh);
    // The free options the current base type brought.
    const std::vector<SmartPtr<CAbilityBonusOption>>& GetBaseOptions() const { return m_BaseOptions; }
    // Borrowed; null without the control or the window's controls.
    CUnitSceneViewWindow* GetSceneView() const { return m_SceneView; }
    // Borrowed; null without one.
    CUnit* GetPreviewUnit() const { return m_PreviewUnit.Get(); }

    // ---- Buttons and panel ----
    void OnButton(uint32_t index);
    void RefreshStatsPanel();
    void GenerateRandomName();
    // The standard factions not hidden in set-up lists; keep (or the current
    // selection) selected again.
    void FillFactionSpinner(const char* keep);
    int32_t GetCurrentPage() const { return m_CurrentPage; }
    int32_t IsFemale() const { return m_Female; }
    const std::string& GetDescriptionTemplate() const { return m_DescriptionTemplate; }
    const std::string& GetCutSceneName() const { return m_CutSceneName; }
    int32_t HasFreeCamera() const { return m_FreeCamera; }
    CSpinner* GetFactionSpinner() const { return m_FactionSpinner; }
    CCustomListBox* GetStatsList() const { return m_StatsList; }
    CCustomListBox* GetEquipmentList() const { return m_EquipmentList; }
    CCustomListBox* GetAbilitiesList() const { return m_AbilitiesList; }
    // The text of the name field; empty without it.
    std::string GetNameText() const;
    void SetNameText(const char* name);

    // ---- The sovereign (CreateSovereignWndSovereign.cpp) ----
    // A new sovereign: budget, base type copy, gender, "Adventurer", preview
    // unit, the faction (faction, else a random one), a random name.
    void StartNewSovereign(const char* faction);
    void RebuildAsMale();
    void RebuildAsFemale();
    void RebuildForGender();
    void EquipDefaultWeapon();
    // The random numbers of gender, faction and colour shifts: the
    // C-runtime-compatible platform::CrtRand unless a test injects its own.
    void SetRandomGenerator(std::function<int()> generator);
    // The sum of the "CustomizationPointCost" of the type's equipment.
    static int32_t GetEquipmentCost(const CUnitType* type);

    // ---- Saving (CreateSovereignWndSave.cpp) ----
    // Next and Save: the name field's text becomes the names, the marks are
    // set, the backstory committed or made, and the card editor opened. 0
    // without a unit type.
    int32_t FinishNaming();
    void OpenCardEditor(const char* picture, CUnitType* type);
    // The card editor's Save: the unique internal name, the file in
    // userFolder's "Units", the sovereign chosen (game settings, preference
    // "RaceSetup"/"LastSovereign") and handed to the choose-sovereign
    // screen; the creator hides. 1 when saved; on 0 nothing is chosen and
    // the creator stays open (the player has been told).
    int32_t CompleteSave(CUnitType* type, const std::string& userFolder);
    // The type marked a sovereign, its gear moved to "AutoCreateEquipment",
    // made known (ShareNewUnitType) and written into userFolder's "Units"
    // under its safe file name, never over an existing file. 0 without a
    // type, or when the file cannot be written (a WARNING, and the player is
    // told in a message box); then nothing is registered.
    int32_t SaveSovereignUnitType(const std::string& userFolder);
    // The path SaveSovereignUnitType writes for the type's internal name:
    // userFolder/Units/<safe name>.xml; empty when userFolder is empty.
    static std::string GetSovereignFilePath(const std::string& userFolder, const std::string& internalName);

private:
    void CreateControls();
    void ForgetDeletedControls();
    void SetPageUnitTypes(CUnitType* type);
    // The preview unit taken out of play (destroyed, unregistered) and let go.
    void DestroyPreviewUnit();
    void CreatePreviewUnit();
    void ReleaseSovereign(bool destroyPreview);
    int32_t GetWeaponAnimation() const;
    CFactionConfig* GetSelectedFaction() const;   // with a reference
    void Rebuild(int32_t female);
    void SetTypeColorsFromFaction(CUnitType& type, const CFactionConfig& faction);
    void SelectTab(uint32_t tab, bool selected);
    int NextRandom();
    // The player told, in a message box, that the file at path (or in that
    // folder) could not be written.
    void ShowSaveFailure(const char* path);

    CUnitSceneViewWindow* m_SceneView = nullptr;   // control 19
    CSpinner* m_FactionSpinner = nullptr;          // control 14
    CCustomListBox* m_StatsList = nullptr;         // control 30
    CCustomListBox* m_EquipmentList = nullptr;     // control 31
    CCustomListBox* m_AbilitiesList = nullptr;     // control 32
    SmartPtr<CUnitType> m_UnitType;
    SmartPtr<CUnit> m_PreviewUnit;
    int32_t m_Female = 0;
    int32_t m_CurrentPage = PAGE_NONE;
    int32_t m_PointsRemaining = 0;
    std::vector<SmartPtr<CAbilityBonusOption>> m_BaseOptions;
    std::string m_CutSceneName = DEFAULT_CUT_SCENE;
    std::string m_DescriptionTemplate;
    int32_t m_FreeCamera = 0;
    std::function<int()> m_Random;
    SmartPtr<CGenericInfoCard> m_FactionCard;   // the spinner's tooltip; its subject is this window
    bool m_ControlsCreated = false;
    bool m_PagesInTree = false;
    bool m_PageResourcesAsked = false;
};

// The one creator; null before the shell made it and once it is deleted.
extern CCreateSovereignWnd* g_pCreateSovereignWnd;
