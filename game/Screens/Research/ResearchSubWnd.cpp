#include "game/Screens/Research/ResearchSubWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/ListBox.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechData.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/World/World.h"

#include <string>
#include <vector>

namespace
{
constexpr const char* RESEARCH_CONTROL_NAMES[CResearchSubWnd::CONTROL_COUNT] = {
    "Research_Sub_Frame",         "Research_Sub_Title",          "Research_Sub_Current_Text",
    "Research_Sub_List",          "Research_Sub_Research_Button", "Research_Sub_Done_Button",
    "Research_Sub_Note_Text",
};

constexpr uint32_t RESEARCH_MSG_BUTTON = 0x8020;
constexpr uint32_t RESEARCH_MSG_MOUSE_MOVE = 0x8004;
constexpr uint32_t RESEARCH_MSG_LEFT_CLICK = 0x8006;
constexpr uint32_t RESEARCH_MSG_RIGHT_CLICK = 0x800A;

// A technology the player has yet to learn: not learned, or learned again
// and again.
bool IsTechStillToLearn(const CTechManager& manager, const CTechData& tech)
{
    return tech.GetInfinite() != 0 || manager.IsTechUnlocked(tech.GetInternalName()) == 0;
}

// Where the player's research is headed: the last technology of its queue
// (with nothing behind it, the current research); empty for none.
std::string ResearchTargetOf(const CPlayer* player)
{
    const CTechManager* manager = player != nullptr ? player->GetTechManager() : nullptr;
    if (manager == nullptr || manager->GetResearchQueue().empty()) {
        return std::string();
    }
    return manager->GetResearchQueue().back();
}

// The display names of the technology's Tech prerequisites the player has
// yet to learn (those of its tree), joined by ", ": what a deeper pick
// queues first. Empty when the technology waits for nothing of the tree.
std::string DescribeMissingPrereqs(const CTechManager& manager, const CTechData& tech)
{
    std::vector<CPrereqType*> prereqs;
    tech.GetTechPrereqs(prereqs);
    std::string names;
    for (const CPrereqType* prereq : prereqs) {
        if (prereq == nullptr || prereq->IsSatisfiedForTechManager(&manager, 1) != 0) {
            continue;
        }
        const char* required = prereq->GetAttribute().c_str();
        if (manager.HasTech(required) == 0) {
            continue;
        }
        const char* shown = manager.GetTechDisplayName(required);
        if (!names.empty()) {
            names += ", ";
        }
        names += shown != nullptr && shown[0] != '\0' ? shown : required;
    }
    return names;
}
} // namespace

const char* const* CResearchSubWnd::GetControlNames()
{
    return RESEARCH_CONTROL_NAMES;
}

CResearchSubWnd::CResearchSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
}

CResearchSubWnd::~CResearchSubWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (GetResearchSubWnd() == this) {
        SetResearchSubWnd(nullptr);
    }
}

void CResearchSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    if (!m_ControlsSetUp) {
        m_ControlsSetUp = true;
        for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
            SetControlName(RESEARCH_CONTROL_NAMES[index], index);
        }
        if (!HasLayout()) {
            LoadCachedLayout(GetLayoutPath().c_str(), this);
        }
        SetControlsReady(true);
        CreateControlsFromLayout();
        RouteButtonMessagesToSelf();
        WarnMissingControls(CLASS_NAME, RESEARCH_CONTROL_NAMES, CONTROL_COUNT);
        if (GetControl(CONTROL_TITLE) != nullptr) {
            SetStaticText(CONTROL_TITLE, GetString("Title", 0, 0));
        }
        if (GetControl(CONTROL_NOTE) != nullptr) {
            SetStaticText(CONTROL_NOTE, GetString("ListNote", 0, 0));
        }
        if (GetControl(CONTROL_RESEARCH_BUTTON) != nullptr) {
            SetButtonText(CONTROL_RESEARCH_BUTTON, GetString("ResearchButton", 0, 0));
        }
        if (GetControl(CONTROL_DONE_BUTTON) != nullptr) {
            SetButtonText(CONTROL_DONE_BUTTON, GetString("Done", 0, 0));
        }
    }
    classEditFieldWin::Initialize();
}

void CResearchSubWnd::Show()
{
    if (!IsInitialized()) {
        Initialize();
    }
    classEditFieldWin::Show();
    Refresh();
}

void CResearchSubWnd::Hide(bool notifyParent)
{
    classEditFieldWin::Hide(notifyParent);
}

CPlayer* CResearchSubWnd::GetPagePlayer()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

void CResearchSubWnd::Refresh()
{
    classEditFieldWin::Refresh();
    const CPlayer* player = GetPagePlayer();
    const CTechManager* manager = player != nullptr ? player->GetTechManager() : nullptr;
    m_OfferedTechs.clear();
    m_ReadyCount = 0;
    if (manager != nullptr) {
        // What can be taken up now first, then the deeper technologies
        // whose prerequisites of the tree are still to learn; one whose
        // other prerequisites fail cannot be reached by queuing and stays
        // out.
        std::vector<std::string> deeper;
        for (const CTechData* tech : manager->GetTechs()) {
            if (tech == nullptr || !IsTechStillToLearn(*manager, *tech)) {
                continue;
            }
            if (tech->ArePrereqsMet(manager, 0, 0) != 0) {
                m_OfferedTechs.emplace_back(tech->GetInternalName());
            } else if (!DescribeMissingPrereqs(*manager, *tech).empty()) {
                deeper.emplace_back(tech->GetInternalName());
            }
        }
        m_ReadyCount = m_OfferedTechs.size();
        m_OfferedTechs.insert(m_OfferedTechs.end(), deeper.begin(), deeper.end());
    }
    const std::string current = player != nullptr ? player->GetCurrentResearchName() : std::string();
    bool pickOffered = false;
    for (const std::string& name : m_OfferedTechs) {
        pickOffered = pickOffered || name == m_PickedTech;
    }
    if (!pickOffered) {
        m_PickedTech = ResearchTargetOf(player);
    }
    if (GetControl(CONTROL_CURRENT) != nullptr) {
        std::string line;
        if (player == nullptr || current.empty()) {
            line = GetString("NoCurrentResearch", 0, 0);
        } else {
            const char* shown = manager != nullptr ? manager->GetTechDisplayName(current.c_str()) : nullptr;
            line = FormatCheckedText("research page current line", GetString("CurrentResearch", 0, 0), "%s: %d",
                                     {SFormatArg::Text(shown != nullptr ? shown : current.c_str()),
                                      SFormatArg::Int(player->GetTurnsToResearchTech(current.c_str()))});
        }
        SetStaticText(CONTROL_CURRENT, line.c_str());
    }
    RebuildList();
    UpdateButtons();
}

void CResearchSubWnd::RebuildList()
{
    auto* list = dynamic_cast<ListBox*>(GetControl(CONTROL_LIST));
    if (list == nullptr) {
        return;
    }
    list->RemoveAllItems();
    const CPlayer* player = GetPagePlayer();
    const CTechManager* manager = player != nullptr ? player->GetTechManager() : nullptr;
    for (size_t index = 0; index < m_OfferedTechs.size(); ++index) {
        const std::string& name = m_OfferedTechs[index];
        const char* shown = manager != nullptr ? manager->GetTechDisplayName(name.c_str()) : nullptr;
        const char* label = shown != nullptr && shown[0] != '\0' ? shown : name.c_str();
        std::string row;
        if (index < m_ReadyCount || manager == nullptr) {
            const int32_t turns = player != nullptr ? player->GetTurnsToResearchTech(name.c_str()) : 0;
            row = FormatCheckedText("research page row", GetString("TechRow", 0, 0), "%s (%d)",
                                    {SFormatArg::Text(label), SFormatArg::Int(turns)});
        } else {
            // A deeper one: the turns of the whole way there and what it
            // needs first.
            SmartPtr<CTechData> tech;
            tech.Attach(manager->FindTechByName(name.c_str()));
            const std::string needs = tech ? DescribeMissingPrereqs(*manager, *tech) : std::string();
            const float remaining = manager->GetRemainingCostWithPrereqs(name.c_str());
            const int32_t turns = player != nullptr ? player->GetTurnsToResearchPoints(remaining) : 0;
            row = FormatCheckedText("research page deeper row", GetString("DeeperTechRow", 0, 0), "%s (%d, %s)",
                                    {SFormatArg::Text(label), SFormatArg::Int(turns), SFormatArg::Text(needs.c_str())});
        }
        list->AddItem(row.c_str(), int32_t(index), ListBox::PLACE_END, 0, 0);
    }
    for (size_t index = 0; index < m_OfferedTechs.size(); ++index) {
        if (m_OfferedTechs[index] == m_PickedTech) {
            list->SelectItemByValue(int32_t(index), false);
        }
    }
}

void CResearchSubWnd::UpdateButtons()
{
    if (GetControl(CONTROL_RESEARCH_BUTTON) == nullptr) {
        return;
    }
    const CPlayer* player = GetPagePlayer();
    const bool changes = player != nullptr && !m_PickedTech.empty() && m_PickedTech != ResearchTargetOf(player);
    SetControlDisabled(CONTROL_RESEARCH_BUTTON, !changes, !changes);
}

void CResearchSubWnd::PickTech(const char* techName)
{
    const std::string name = techName != nullptr ? techName : "";
    for (const std::string& offered : m_OfferedTechs) {
        if (offered == name) {
            m_PickedTech = name;
            UpdateButtons();
            return;
        }
    }
    DebugMessage("WARNING: CResearchSubWnd: '%s' is not on the list; the pick stays '%s'", name.c_str(),
                 m_PickedTech.c_str());
}

void CResearchSubWnd::CommitResearchChoice(int32_t hideKingdom)
{
    if (m_PickedTech.empty()) {
        return;
    }
    CPlayer* player = GetPagePlayer();
    if (player != nullptr && ResearchTargetOf(player) != m_PickedTech) {
        player->RequestSetCurrentTechResearch(m_PickedTech.c_str());
        UpdateButtons();
    }
    if (hideKingdom != 0) {
        if (CKingdomWnd* kingdom = GetKingdomWnd()) {
            kingdom->Hide(true);
        }
    }
}

int CResearchSubWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

intptr_t CResearchSubWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = message >> 16;
    const uint32_t index = message & 0xFFFFu;
    if ((code == ListBox::MSG_SELECTED || code == ListBox::MSG_CURRENT_CHANGED) && index == CONTROL_LIST) {
        const auto row = int32_t(intptr_t(param));
        if (row >= 0 && size_t(row) < m_OfferedTechs.size()) {
            m_PickedTech = m_OfferedTechs[size_t(row)];
            UpdateButtons();
        }
        return 1;
    }
    if (code == RESEARCH_MSG_BUTTON && index == CONTROL_RESEARCH_BUTTON) {
        CommitResearchChoice(1);
        return 1;
    }
    if (code == RESEARCH_MSG_BUTTON && index == CONTROL_DONE_BUTTON) {
        // Closing keeps the pick as leaving the page does.
        CommitResearchChoice(0);
        if (CKingdomWnd* kingdom = GetKingdomWnd()) {
            kingdom->Hide(true);
        }
        return 1;
    }
    if (code == RESEARCH_MSG_MOUSE_MOVE || code == RESEARCH_MSG_LEFT_CLICK || code == RESEARCH_MSG_RIGHT_CLICK) {
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}
