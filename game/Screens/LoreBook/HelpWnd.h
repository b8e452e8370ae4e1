#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinHandle.h"
#include "game/Screens/FullscreenBackgroundWnd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCustomListBox;
class CCustomListBoxEntry;
class CCustomListGrid;
class CDataDefObject;
class CFactionConfig;
class CGameItemType;
class CHelpListEntryWnd;
class CImprovementType;
class CInfoCardWnd;
class CMovieWindow;
class CResourceType;
class CSpellDef;
class CTechData;
class CTutorialDef;
class CUnitType;

// The in-game encyclopedia (popup kind 56): nine tabs down one side
// (factions, sovereigns, technologies, spells, improvements, equipment,
// resources, monsters, game concepts), the chosen tab's subjects listed by
// name, and the chosen subject's article in two scrolling grids of rows,
// context pictures, a large item card and, for a game concept, its text with
// a movie (shown enlarged over the tabs, or small) or a picture.
//
// Made hidden by the shell with the other game windows; reached through
// GetHelpWnd and registered as "CHelpWnd" for the popup queue. Layout
// "screens/HelpWnd.zudedo", window name and string table "HelpWnd". Showing
// it hides the main game screen or the tactical screen below, which come
// back (the battle with its music) when it closes.
//
// A tab asked for before the window is initialised is remembered (the
// pending tab) and forgotten on hide.
//
// Ownership: the window owns its private info-card window (a child), the
// lists own their rows. Threads: game thread.
class CHelpWnd : public COrvaneFullscreenBackgroundWnd
{
public:
    static constexpr const char* CLASS_NAME = "CHelpWnd";
    static constexpr const char* WINDOW_NAME = "HelpWnd";
    static constexpr const char* LAYOUT_FILE = "screens/HelpWnd.zudedo";
    static constexpr const char* BACKGROUND_CONTROL = "HelpWnd_GameScreenshot_Image";
    static constexpr int32_t POPUP_KIND = 56;
    static constexpr uint32_t TAB_COUNT = 9;
    // The enlarged movie's place without a container in the layout.
    static constexpr int32_t ENLARGED_MOVIE_X = -446;
    static constexpr int32_t ENLARGED_MOVIE_Y = -50;
    static constexpr int32_t ENLARGED_MOVIE_WIDTH = 936;
    static constexpr int32_t ENLARGED_MOVIE_HEIGHT = 677;

    enum EControl : uint32_t
    {
        CONTROL_BOOK_IMAGE = 0,
        CONTROL_BACKGROUND = 1,
        CONTROL_OBJECT_TITLE = 2,
        CONTROL_FIRST_TAB = 3,   // tab n: 3 + 5n container, +1 button, +2 tint, +3 title, +4 medallion
        CONTROL_MAIN_LIST = 48,
        CONTROL_MAIN_TINT = 49,
        CONTROL_CONTEXT_IMAGE_1 = 50,
        CONTROL_CONTEXT_FRAME_1 = 51,
        CONTROL_CONTEXT_IMAGE_2 = 52,
        CONTROL_CONTEXT_FRAME_2 = 53,
        CONTROL_CONTEXT_IMAGE_3 = 54,
        CONTROL_CONTEXT_FRAME_3 = 55,
        CONTROL_STAT_GRID = 56,
        CONTROL_DETAILS_GRID = 57,
        CONTROL_ITEM_CARD_AREA = 58,
        CONTROL_CLOSE = 59,
        CONTROL_TUTORIAL_BACK = 60,
        CONTROL_TUTORIAL_MOVIE = 61,
        CONTROL_TUTORIAL_IMAGE = 62,
        CONTROL_TUTORIAL_TEXT = 63,
        CONTROL_VIDEO_BUTTON = 64,
        CONTROL_COUNT = 65
    };

    enum ETab : uint32_t
    {
        TAB_FACTIONS = 0,
        TAB_SOVEREIGNS,
        TAB_TECHNOLOGY,
        TAB_SPELLS,
        TAB_IMPROVEMENTS,
        TAB_EQUIPMENT,
        TAB_RESOURCES,
        TAB_MONSTERS,
        TAB_GAME_CONCEPTS
    };

    static const char* const* GetControlNames();
    // The container control of a tab (3, 8, ..., 43).
    static constexpr uint32_t TabContainer(uint32_t tab) { return CONTROL_FIRST_TAB + 5 * tab; }

    explicit CHelpWnd(MWin* parent);
    ~CHelpWnd() override;

    // ---- Window slots ----
    void Initialize() override;
    void Hide(bool notifyParent = false) override;
    void Show() override;
    int AreResourcesReady() override;
    void LoadResources() override;
    int PollResources() override;
    void SetMessageData(CMessageData* data) override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The articles and the list let go of the definitions they hold (the
    // game's shut-down, before the definitions go); the next show fills the
    // factions tab anew.
    void ReleaseSubjects();

    // ---- Tabs: each takes a subject's internal or display name (letter
    // case aside); null or empty selects the first row. ----
    void ShowFactionsTab(const char* name = nullptr) { OpenTab(TAB_FACTIONS, name); }
    void ShowSovereignsTab(const char* name = nullptr) { OpenTab(TAB_SOVEREIGNS, name); }
    void ShowTechnologyTab(const char* name = nullptr) { OpenTab(TAB_TECHNOLOGY, name); }
    void ShowSpellsTab(const char* name = nullptr) { OpenTab(TAB_SPELLS, name); }
    void ShowImprovementsTab(const char* name = nullptr) { OpenTab(TAB_IMPROVEMENTS, name); }
    void ShowEquipmentTab(const char* name = nullptr) { OpenTab(TAB_EQUIPMENT, name); }
    void ShowResourcesTab(const char* name = nullptr) { OpenTab(TAB_RESOURCES, name); }
    void ShowMonstersTab(const char* name = nullptr) { OpenTab(TAB_MONSTERS, name); }
    void ShowGameConceptsTab(const char* name = nullptr) { OpenTab(TAB_GAME_CONCEPTS, name); }
    void OpenTab(uint32_t tab, const char* name);
    // Tab containers open their tab (with the name), 59 closes, 64 flips
    // the movie's size.
    void OnControlClicked(uint32_t index, const char* name = nullptr);

    // The article of one definition by its type id; openTab first opens the
    // subject's tab on it (resources, improvements, technologies, spells).
    void ShowArticleFor(CDataDefObject* definition, int32_t openTab);

    // ---- The article area ----
    void ClearArticle();
    void HideContextImages();
    // slot 1..3; a null tooltip card leaves none.
    void ShowContextImage(uint32_t slot, const char* image, CToolTipData* toolTip);
    // Nothing for no rows; else a header and a grid row holding them two to
    // a line (at most lineCap lines): the lines shown. Rows not taken
    // (without a grid) are deleted.
    int32_t AddGridSection(CCustomListGrid* grid, std::vector<CCustomListBoxEntry*>& rows, const char* title,
                           int32_t lineCap);
    void AddRowsToGrid(CCustomListGrid* grid, std::vector<CCustomListBoxEntry*>& rows);
    void UpdateTutorialVideoLayout();

    // ---- Articles ----
    void ShowUnitArticle(CUnitType* type);
    void ShowTechArticle(CTechData* tech);
    void ShowSpellArticle(CSpellDef* spell);
    void ShowImprovementArticle(CImprovementType* type);
    void ShowEquipmentArticle(CGameItemType* item);
    void ShowResourceArticle(CResourceType* resource);
    void ShowFactionArticle(CFactionConfig* faction);
    void ShowTutorialArticle(CTutorialDef* tutorial);

    // ---- State ----
    CCustomListBox* GetArticleList() const { return m_ArticleList; }
    CCustomListGrid* GetStatGrid() const { return m_StatGrid; }
    CCustomListGrid* GetDetailsGrid() const { return m_DetailsGrid; }
    CMovieWindow* GetMovieWindow() const { return m_Movie; }
    CInfoCardWnd* GetInfoCardWnd() const { return m_InfoCard; }
    int32_t GetCurrentTab() const { return m_CurrentTab; }
    int32_t IsVideoEnlarged() const { return m_VideoEnlarged; }
    int32_t GetPendingTab() const { return m_PendingTab; }
    const std::string& GetPendingName() const { return m_PendingName; }
    bool IsMusicSuspended() const { return m_MusicSuspended; }

private:
    void BuildControlMap();
    void SetUpTabs();
    void ClearTabHighlights();
    void HighlightTab(uint32_t tab);
    void CollectTabRows(uint32_t tab, std::vector<CHelpListEntryWnd*>& rows);
    void FillArticleList(std::vector<CHelpListEntryWnd*>& rows, const char* name);
    void OnArticleChosen(CCustomListBoxEntry* row);
    // A request's tab opened on its name, the list refreshed.
    void OpenRequestedTab(uint32_t container, const std::string& name);
    // The tutorial movie: music back, the movie shut.
    void StopTutorialMovie();
    void ForgetDeletedControls();

    // Article parts.
    void AddUnitStatRows(CUnitType* type);
    void AddUnitStrengthsAndWeaknesses(CUnitType* type);
    void CollectTechUnlockRows(CTechData* tech, std::vector<CCustomListBoxEntry*>& unlocks,
                               std::vector<CCustomListBoxEntry*>& leadsTo);
    void AddSpellStatRows(CSpellDef* spell);
    void AddSpellPrereqRows(CSpellDef* spell);
    void AddImprovementConstructionRows(CImprovementType* type);
    void AddImprovementUpgradeChain(CImprovementType* type);
    void AddImprovementTechRequirement(CImprovementType* type);
    void AddEquipmentDesignRows(CGameItemType* item);
    // The item's card at the size of the card area, by the help window's
    // own card window.
    void ShowLargeItemCard(CGameItemType* item);
    void AddEquipmentCostRows(CGameItemType* item);
    void AddEquipmentTechPrereqs(CGameItemType* item);
    void AddFactionStrengthsAndWeaknesses(CFactionConfig* faction);
    // A header of the key and the text, when the text is not empty.
    void AddDescriptionSection(const char* headerKey, const std::string& text);
    // The grids laid out again; control 60 hidden (all but the tutorial).
    void FinishArticle();

    MWin* m_VideoParent = nullptr;
    MWin* m_VideoContainer = nullptr;
    MWin* m_VideoButton = nullptr;
    CInfoCardWnd* m_InfoCard = nullptr;
    CMWinHandle m_InfoCardHandle;   // reads null once the card is deleted
    CCustomListBox* m_ArticleList = nullptr;
    CCustomListGrid* m_StatGrid = nullptr;
    CCustomListGrid* m_DetailsGrid = nullptr;
    CMovieWindow* m_Movie = nullptr;
    int32_t m_VideoEnlarged = 1;
    int32_t m_PendingTab = -1;
    std::string m_PendingName;
    int16_t m_MovieRect[4] = {0, 0, 0, 0};   // x, y, width, height from the layout
    int32_t m_MainScreenHidden = 0;
    int32_t m_RestoreScreen = 0;
    int32_t m_CurrentTab = -1;
    bool m_ControlsMade = false;
    bool m_InfoCardLoadAsked = false;
    bool m_RowLayoutsQueued = false;
    bool m_MusicSuspended = false;
};

// Null while no help window exists.
CHelpWnd* GetHelpWnd();
// The upgrade stages reached from type by repeated step (each answer with a
// reference for the caller, null to end), appended to out in order. A stage
// already in seen ends the walk (seen grows by each stage taken): true then,
// as the stages run in a circle.
bool WalkHelpUpgrades(CImprovementType* type, const std::function<CImprovementType*(const CImprovementType&)>& step,
                      std::vector<const CImprovementType*>& seen, std::vector<SmartPtr<CImprovementType>>& out);
// The local player's index, -1 without a world or local player.
int32_t HelpLocalPlayerIndex();
