#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CCustomListBox;

// The campaign objectives popup (popup kind 80, "CampaignObjectivesPopupWnd"):
// a quest's new objective, with the quest's name and picture, a header
// ("Objectives" or "OptionalObjectives") and the objective's text under the
// icon "Mana_32.png", and Done. A request with the objective's tile centres
// the world map on it as it opens, and Done then centres it on the quest's
// location; a request without one leaves the map alone both times. The
// dialog's height follows its list: the list's rows and the margins the
// layout gives the list and the dialog around it.
//
// Made hidden by the shell's in-game window factory and registered as the
// kind's window; layout "screens/CampaignObjectivesPopupWnd.zudedo", texts
// of the table "General"; the objective row layouts load with it.
// Ownership: the list owns its rows. Threads: main thread.
class CCampaignObjectivesPopupWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CCampaignObjectivesPopupWnd";
    static constexpr const char* WINDOW_NAME = "CampaignObjectivesPopupWnd";
    static constexpr const char* LAYOUT_FILE = "screens/CampaignObjectivesPopupWnd.zudedo";
    static constexpr const char* DEFAULT_PICTURE = "Scroll.png";
    // Every objective row shows it, whatever icon the objective names.
    static constexpr const char* OBJECTIVE_ICON = "Mana_32.png";
    static constexpr int32_t LIST_LAYOUT_HEIGHT = 5000;
    enum EControl : uint32_t
    {
        CONTROL_DIALOG = 0,
        CONTROL_TITLE = 1,
        CONTROL_CONTAINER = 2,
        CONTROL_IMAGE = 3,
        CONTROL_LIST = 4,
        CONTROL_DONE = 5,
        CONTROL_COUNT = 6
    };

    explicit CCampaignObjectivesPopupWnd(MWin* parent);
    ~CCampaignObjectivesPopupWnd() override;

    // Once: the controls made, Done's text, the picture given one layer
    // with "Scroll.png", the margins measured from the layout.
    void Initialize() override;
    void LoadResources() override;
    int PollResources() override;
    // A CQuestConditionMessageData fills the popup and centres the map on
    // its objective's tile when it has one; any other record leaves the
    // list empty. Each request sets the tile Done centres on anew.
    void SetMessageData(CMessageData* data) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    void GetLookAtTile(int32_t& x, int32_t& y) const;
    // Null before the controls are made.
    CCustomListBox* GetObjectiveList() const { return m_List; }

private:
    void SetUpControls();
    // The dialog, the container and Done follow the list's rows.
    void FitDialogToList();

    CCustomListBox* m_List = nullptr;   // control 4
    MWin* m_Dialog = nullptr;           // control 0
    MWin* m_Container = nullptr;        // control 2
    int32_t m_LookAtX = -1;
    int32_t m_LookAtY = -1;
    int32_t m_ListMargin = 0;           // the container's layout height less the list's
    int32_t m_DialogMargin = 0;         // the dialog's layout height less the container's
    int32_t m_DoneFromBottom = 0;       // the dialog's layout height less Done's top
    bool m_RowLayoutsQueued = false;
};

// The one popup; null before the shell made it and once it is deleted.
CCampaignObjectivesPopupWnd* GetCampaignObjectivesPopupWnd();
