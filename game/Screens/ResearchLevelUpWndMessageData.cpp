/*
 * Builds what a research popup shows when the payload is constructed, and keeps just a player
 * index and a tech name for later lookups. The derived constructor reads the player's research
 * queue through FindPlayer and turns it into one of three sentences by FormatQueueText. That text
 * is a snapshot: later queue changes do not reach it, whereas FindPlayer and FindTech search again
 * at each call.
 */
#include "game/Screens/ResearchLevelUpWndMessageData.h"

#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <deque>
#include <string>

namespace
{
// The display name of the technology of that internal name; the name itself
// when no definition has it.
std::string ResearchQueueDisplayName(const std::string& name)
{
    // Attach takes over the reference that the lookup hands out, so tech releases it on return;
    // the display name is by then copied into the result.
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(name.c_str()));
    return tech ? tech->GetDisplayName() : name;
}

const char* ResearchPayloadText(const char* table, const char* name)
{
    // A text missing from the table becomes "", so callers can pass the result on without a null
    // test.
    const char* text = classEditFieldWin::GetTableString(table, name, 0, 0);
    return text != nullptr ? text : "";
}
} // namespace

CResearchLevelUpWndMessageData::CResearchLevelUpWndMessageData(int32_t playerIndex) : m_PlayerIndex(playerIndex)
{
}

CResearchLevelUpWndMessageData::~CResearchLevelUpWndMessageData() = default;

CPlayer* CResearchLevelUpWndMessageData::FindPlayer() const
{
    CWorld* world = GetWorld();
    // The index test keeps -1, the value for no player, from reaching GetPlayer.
    return world != nullptr && m_PlayerIndex >= 0 ? world->GetPlayer(m_PlayerIndex) : nullptr;
}

const std::string& CResearchLevelUpWndMessageData::GetTechName() const
{
    // Static because a reference is returned and must stay valid after the call.
    static const std::string none;
    return none;
}

CTechData* CResearchLevelUpWndMessageData::FindTech() const
{
    // The virtual call picks up the name a derived payload stores; the base's empty name ends here
    // without a lookup.
    const std::string& name = GetTechName();
    return name.empty() ? nullptr : FindTechData(name.c_str());
}

CResearchLevelUpWndMessageData_LearnedTech::CResearchLevelUpWndMessageData_LearnedTech(int32_t playerIndex,
                                                                                       const CTechData* tech)
    : CResearchLevelUpWndMessageData(playerIndex)
{
    // Set before the null test, so a payload without a tech still has its title.
    SetTitle(ResearchPayloadText(WINDOW_TABLE, "ResearchedTechTitle"));
    if (tech == nullptr) {
        return;
    }
    m_TechName = tech->GetInternalName();
    SetPicture(tech->GetImage().c_str());
    const std::string text = FormatQueueText(FindPlayer());
    if (!text.empty()) {
        SetMessageText(text.c_str());
    }
}

CResearchLevelUpWndMessageData_LearnedTech::~CResearchLevelUpWndMessageData_LearnedTech() = default;

std::string CResearchLevelUpWndMessageData_LearnedTech::FormatQueueText(const CPlayer* player)
{
    const CTechManager* manager = player != nullptr ? player->GetTechManager() : nullptr;
    if (manager == nullptr) {
        return std::string();
    }
    // The queue's front is the research under way; the rest is queued
    // after it.
    const std::deque<std::string>& queue = manager->GetResearchQueue();
    // front() on an empty deque is undefined, hence the test; the name is then empty and the
    // "MessageEnd" text is formatted with it.
    const std::string current = queue.empty() ? std::string() : ResearchQueueDisplayName(queue.front());
    // Without the empty case, size() - 1 would wrap round to a huge unsigned count.
    const size_t queued = queue.empty() ? 0 : queue.size() - 1;
    if (queued == 0) {
        return FormatScreenTextOrBare("CompletedResearchSubWnd: MessageEnd", ResearchPayloadText(TEXT_TABLE, "MessageEnd"),
                                      {SFormatArg::Text(current.c_str())});
    }
    const std::string last = ResearchQueueDisplayName(queue.back());
    if (queued == 1) {
        return FormatScreenTextOrBare("CompletedResearchSubWnd: MessageToEnd", ResearchPayloadText(TEXT_TABLE, "MessageToEnd"),
                                      {SFormatArg::Text(current.c_str()), SFormatArg::Text(last.c_str())});
    }
    // At least two techs wait here, so index 1 exists and differs in position from the back. With
    // a queue of A, B, C, D the text gets A, B and D; C is not mentioned.
    const std::string next = ResearchQueueDisplayName(queue[1]);
    return FormatScreenTextOrBare("CompletedResearchSubWnd: MessageNextAndEnd",
                                  ResearchPayloadText(TEXT_TABLE, "MessageNextAndEnd"),
                                  {SFormatArg::Text(current.c_str()), SFormatArg::Text(next.c_str()),
                                   SFormatArg::Text(last.c_str())});
}
