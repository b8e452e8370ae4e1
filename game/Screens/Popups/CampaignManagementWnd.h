#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CCampaignBookEntryWnd;
class CCustomListBox;

// The campaign screen (popup kind 20, "CampaignManagementWnd"): the
// campaigns that can be started (no tutorial, no follow-on scenario) in the
// order of the campaign list, the chosen one's picture and description,
// and Back (the title menu), Continue (the campaign's automatic save, when
// there is one) and Start New (the chosen campaign from its start). With
// one campaign the list gives way to a wider page titled with its name.
//
// The automatic save looked for is the one a campaign game writes at every
// end of turn (CampaignAutoSave.h): the campaign's "AutoSaveName" followed
// by the manager's autosave name, in the campaign sub-folder of the saves
// folder. Its path comes from the saved-game manager (MakeSavePath), so an
// "AutoSaveName" that is no plain file name (separators, "..") never
// reaches outside the folder: the campaign then has no save to continue,
// with a warning.
//
// Made hidden by the shell's front-end factory and registered as the
// kind's window; layout "screens/CampaignWnd.zudedo", texts from the tables
// "CampaignManagementWnd" and "General"; the row layouts load with it.
// Ownership: the list owns its rows, which are removed whenever the screen
// hides. Threads: main thread.
class CCampaignManagementWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CCampaignManagementWnd";
    static constexpr const char* WINDOW_NAME = "CampaignManagementWnd";
    static constexpr const char* LAYOUT_FILE = "screens/CampaignWnd.zudedo";
    static constexpr const char* SAVE_ROW_LAYOUT_FILE = "screens/CampaignSaveEntryWnd.zudedo";
    // Started by Start New when no row is chosen.
    static constexpr const char* DEFAULT_CAMPAIGN = "MainOrvaneCampaign";
    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,
        CONTROL_CONTAINER_WITH_LIST = 1,
        CONTROL_CONTAINER_NO_LIST = 2,
        CONTROL_LIST = 3,
        CONTROL_BOOK_TEXT = 4,
        CONTROL_BOOK_IMAGE = 5,
        CONTROL_BOOK_TEXT_2 = 6,
        CONTROL_BOOK_IMAGE_2 = 7,
        CONTROL_BACK = 8,
        CONTROL_CONTINUE = 9,
        CONTROL_START_NEW = 10,
        CONTROL_COUNT = 11
    };

    explicit CCampaignManagementWnd(MWin* parent);
    ~CCampaignManagementWnd() override;

    // Once: the controls made, the texts and tooltips, Continue disabled,
    // both pictures given two layers.
    void Initialize() override;
    // The base, then the list filled and its first campaign chosen.
    void Show() override;
    // The rows removed, then the base.
    void Hide(bool notifyParent = false) override;
    // Once: the two row layouts, then the base.
    void LoadResources() override;
    int PollResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The list rebuilt from the campaign list; the first row chosen.
    void FillCampaignList();
    // The row's description and pictures, and Continue enabled only when
    // its automatic save exists. A null row only clears the save path.
    void OnCampaignSelected(CCampaignBookEntryWnd* row);
    // Control 8, 9 or 10; any other index does nothing.
    void OnButton(uint32_t index);

    // Empty while no chosen campaign has an automatic save path.
    const std::string& GetAutoSavePath() const { return m_AutoSavePath; }
    // Null before the controls are made.
    CCustomListBox* GetCampaignList() const { return m_List; }

private:
    void SetUpControls();
    void ClearRows();
    // Layer 1 of both pictures, both descriptions and Continue.
    void ShowCampaignPage(const std::string& picture, const std::string& description, bool canContinue);

    CCustomListBox* m_List = nullptr;   // control 3
    std::string m_AutoSavePath;
    bool m_RowLayoutsQueued = false;
};

// The one screen; null before the shell made it and once it is deleted.
CCampaignManagementWnd* GetCampaignManagementWnd();
