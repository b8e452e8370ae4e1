#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CNPCChamp;
class CPlayer;
class CUnit;
class CUnitSceneViewWindow;

// The recruit window (popup kind 69): a wandering champion offered to the
// local player, with its figure, name, level, race and description, its
// stats (attributes, then under one header its combat stats), the perks it
// holds, the items it carries (clothes, hair and face left out) and the
// price. Yes posts the recruitment (CNPCChamp::RequestRecruit: the game
// charges and hands the champion over when the event is delivered); No
// closes the window and changes nothing.
//
// The price shown is CNPCChamp::GetRecruitCostFor the recruiting player
// with the champion's party, a campaign's price for a champion applied:
// what the recruitment charges.
//
// A champion that leaves play while the window shows (destroyed, or
// recruited by someone else) closes it with a warning.
//
// Made hidden by the shell's window factory and registered as the kind's
// window; layout "screens\RecruitWnd.zudedo", window name and string table
// "RecruitWnd".
//
// Ownership: one reference on the champion while shown; the player is
// borrowed; the lists own their rows. Threads: main thread.
class CRecruitWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CRecruitWnd";
    static constexpr const char* WINDOW_NAME = "RecruitWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\RecruitWnd.zudedo";
    static constexpr const char* CUT_SCENE = "RecruitWnd";
    static constexpr int32_t POPUP_KIND = 69;
    // The stance shown without a champion.
    static constexpr int32_t NO_CHAMPION_ANIMATION = 2;

    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_TITLE = 1,
        CONTROL_NO = 2,
        CONTROL_YES = 3,
        CONTROL_NAME = 4,
        CONTROL_LEVEL_TITLE = 5,
        CONTROL_LEVEL = 6,
        CONTROL_RACE_TITLE = 7,
        CONTROL_RACE = 8,
        CONTROL_MESSAGE = 9,
        CONTROL_SCENE = 10,
        CONTROL_STATS_TITLE = 11,
        CONTROL_STATS = 12,
        CONTROL_ABILITIES = 13,
        CONTROL_EQUIPMENT = 14,
        CONTROL_DESCRIPTION_TITLE = 15,
        CONTROL_DESCRIPTION = 16,
        CONTROL_COUNT = 17
    };

    static const char* const* GetControlNames();

    // Hidden, a child of parent (may be null); registers as the kind's
    // window and the global below; gathers the stat names once.
    explicit CRecruitWnd(MWin* parent);
    ~CRecruitWnd() override;

    // CreateControls once, then the base.
    void Initialize() override;
    // ClearContents, then the base.
    void Hide(bool notifyParent = false) override;
    // The rows' layouts into the layout cache with their packs, then the base.
    void LoadResources() override;
    // 0 until the rows' layouts are in, then the base's answer.
    int PollResources() override;
    // A CRecruitNPCChoicePopupWndMessageData: its champion and player shown;
    // anything else leaves the window as it is.
    void SetMessageData(CMessageData* data) override;
    // The scene view takes the current post-effect settings.
    void Refresh() override;
    void OnFirstShow() override;
    // ClearContents, then the base.
    void ReleaseResources() override;
    // Presses on the window are taken; a button hides the window, Yes
    // first posts the recruitment; the tick closes the window when the
    // champion is gone.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    void CreateControls();
    // Forgets the player, empties the lists, releases the champion and the
    // scene's figure.
    void ClearContents();
    // Name, level, race, description, the three lists and the price.
    void FillNPCInfo();
    void SetUpScene(int32_t animationType);
    // Hides with a warning when the champion is destroyed or recruited
    // while the window shows; 1 when it did.
    int32_t CloseIfChampionGone();
    // The recruit message: the free text when the champion costs nothing,
    // else the type's recruitment text with the price (GetRecruitCostFor,
    // the party included).
    static std::string FormatRecruitMessage(CNPCChamp& champion, const CPlayer* player);

    CNPCChamp* GetChampion() const;
    CPlayer* GetPlayer() const { return m_Player; }
    const std::vector<std::string>& GetStatNames() const { return m_StatNames; }
    CCustomListBox* GetStatsList() const { return m_StatsList; }
    CCustomListBox* GetAbilitiesList() const { return m_AbilitiesList; }
    CCustomListBox* GetEquipmentList() const { return m_EquipmentList; }

private:
    void GatherStatNames();
    void FillStats(CUnit& champion);
    void FillAbilities(CUnit& champion);
    void FillEquipment(CUnit& champion);
    void ForgetDeletedControls();

    SmartPtr<CUnit> m_Champion;
    CPlayer* m_Player = nullptr;
    CUnitSceneViewWindow* m_Scene = nullptr;
    CCustomListBox* m_StatsList = nullptr;
    CCustomListBox* m_AbilitiesList = nullptr;
    CCustomListBox* m_EquipmentList = nullptr;
    std::vector<std::string> m_StatNames;
    bool m_ControlsMade = false;
    bool m_RowLayoutsQueued = false;
};

// The window made by the shell; null before it and after it is deleted.
CRecruitWnd* GetRecruitWnd();
