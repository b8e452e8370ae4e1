#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CPlayer;

// The kingdom window's research page ("ResearchSubWnd", context 1): the
// local player's current research with its turns left, and every
// technology it has yet to learn, one row each: those it may research now
// first, then the deeper ones with their turns to the end of the way and
// what they need first. Picking a deeper one makes the player's research
// queue run through its prerequisites (the model builds the queue toward
// the target). Clicking a row picks it;
// the "Research" button commits the pick (CommitResearchChoice with 1, which
// also closes the kingdom window), and leaving the page for another one
// commits it too (the kingdom window calls CommitResearchChoice with 0).
// The commit posts the player's request (CPlayer::RequestSetCurrentTechResearch;
// the host applies it), never sets the research itself.
//
// This page is a plain list: the tree view of the technologies is a later
// page's; the label says so.
//
// Ownership: the player is looked up at each use (the local player); the
// pick is a technology name; the list owns its rows.
//
// Threads: game thread.
class CResearchSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CResearchSubWnd";
    static constexpr const char* WINDOW_NAME = "ResearchSubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/ResearchSubWnd.zudedo";
    static constexpr const char* STRING_TABLE = "ResearchSubWnd";

    enum EControl : uint32_t
    {
        CONTROL_FRAME = 0,          // "Research_Sub_Frame"
        CONTROL_TITLE = 1,          // "Research_Sub_Title"
        CONTROL_CURRENT = 2,        // "Research_Sub_Current_Text"
        CONTROL_LIST = 3,           // "Research_Sub_List"
        CONTROL_RESEARCH_BUTTON = 4,  // "Research_Sub_Research_Button"
        CONTROL_DONE_BUTTON = 5,    // "Research_Sub_Done_Button"
        CONTROL_NOTE = 6,           // "Research_Sub_Note_Text"
        CONTROL_COUNT = 7
    };

    static const char* const* GetControlNames();

    // Hidden, named "ResearchSubWnd", registered as "CResearchSubWnd".
    explicit CResearchSubWnd(MWin* parent);
    ~CResearchSubWnd() override;

    void Initialize() override;
    // Initialised once the layout is in, then the base's answer.
    int PollResources() override;
    void Show() override;
    void Hide(bool notifyParent = false) override;
    // The current research line and the rows of what is still to learn;
    // the pick is kept while it is still offered, else it is where the
    // research is headed (the last of the player's queue; none without).
    void Refresh() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // When there is a player and a picked technology that is not where its
    // research is headed (the last of its queue, so that committing a deeper
    // pick again posts nothing; or it researches nothing): the request
    // posted once, the two
    // buttons updated. With hideKingdom set the kingdom window is then
    // hidden. Nothing without a pick.
    void CommitResearchChoice(int32_t hideKingdom);

    // The pick (a technology name; empty for none). Picking an unknown name
    // warns and keeps the pick.
    const std::string& GetPickedTech() const { return m_PickedTech; }
    void PickTech(const char* techName);
    // The names the list offers, in its order: the first GetReadyCount()
    // may be researched now, the others are deeper.
    const std::vector<std::string>& GetOfferedTechs() const { return m_OfferedTechs; }
    size_t GetReadyCount() const { return m_ReadyCount; }

private:
    static CPlayer* GetPagePlayer();
    void RebuildList();
    void UpdateButtons();

    std::string m_PickedTech;
    std::vector<std::string> m_OfferedTechs;
    size_t m_ReadyCount = 0;
    bool m_ControlsSetUp = false;
};
