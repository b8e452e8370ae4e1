// The quest reports and treaty proposals that `raise` asks for: the quest
// popup and the quest cut-scene popup of a quest of the local player, and a
// computer player's treaty proposal to it.
#include "ShellRaiseNarrative.h"

#include "../common/ToolArguments.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestManager.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <cstdio>
#include <strings.h>

namespace
{
// The topic of a proposal of no treaty: the one a treaty type without a
// topic of its own speaks.
constexpr const char* SHELL_RAISE_PROPOSAL_TOPIC = "Talk_RequestGenericTreaty";

// The local player's latest instance of the quest def; -1 when it holds none.
int32_t FindShellRaiseQuestInstance(const CQuestManager& quests, const char* name)
{
    for (int32_t instance = quests.GetNextInstance() - 1; instance >= 0; --instance) {
        SmartPtr<CQuestDef> def;
        def.Attach(quests.FindQuestDefByInstance(instance));
        if (def && strcasecmp(def->GetInternalName(), name) == 0) {
            return instance;
        }
    }
    return -1;
}

// "ShowQuestPopup QUEST ["TEXT"]" and "ShowQuestNotice QUEST ["TEXT"]": the
// report of the local player's quest, the text shown as it is when given.
// A quest the player does not hold is offered to it first, which shows the
// offer itself.
bool RaiseShellQuestReport(const std::vector<std::string>& words, bool longForm, std::string& lineOut,
                           std::string& errorOut)
{
    const std::string prefix = "raise " + words[0] + ": ";
    CWorld& world = *GetWorld();
    CPlayer* local = world.GetLocalPlayer();
    CQuestManager* quests = local != nullptr ? local->GetQuestManager() : nullptr;
    SmartPtr<CQuestDef> def;
    def.Attach(FindQuestDef(words[1].c_str()));
    if (quests == nullptr || !def) {
        errorOut = prefix + (quests == nullptr ? std::string("the local player takes no quests")
                                               : "no quest " + words[1]);
        return false;
    }
    int32_t instance = FindShellRaiseQuestInstance(*quests, def->GetInternalName());
    if (instance < 0) {
        instance = quests->OfferQuest(def.Get(), local, -1, -1, -1, -1, -1);
        lineOut = prefix + "quest " + words[1] + " instance " + std::to_string(instance) + " offered";
        return instance >= 0;
    }
    const std::string text = words.size() == 3 ? words[2] : std::string();
    const int32_t showText = text.empty() ? 0 : 1;
    IGamePresentation& presentation = GetGamePresentation();
    if (longForm) {
        presentation.ShowQuestPopup(local->GetPlayerIndex(), instance, text.c_str(), 0, showText);
    } else {
        presentation.ShowQuestNotice(local->GetPlayerIndex(), instance, text.c_str(), 0, showText);
    }
    lineOut = prefix + "quest " + words[1] + " instance " + std::to_string(instance) + " status " +
              std::to_string(quests->GetQuestState(instance));
    return true;
}

// "ShowTreatyProposal PLAYER TREATY OFFER DEMAND ["TOPIC"]": the player's
// proposal to the local player of the treaty type (internal name, "none"
// for none) with the gold it offers and asks; the topic by default the
// type's own proposal topic.
bool RaiseShellTreatyProposal(const std::vector<std::string>& words, std::string& lineOut, std::string& errorOut)
{
    const std::string prefix = "raise " + words[0] + ": ";
    CWorld& world = *GetWorld();
    int64_t proposer = 0;
    int64_t offer = 0;
    int64_t demand = 0;
    if (!ParseToolNumber(words[1].c_str(), 0, world.GetNumPlayers() - 1, proposer) ||
        int32_t(proposer) == world.LocalPlayerIndex) {
        errorOut = prefix + "no other player " + words[1];
        return false;
    }
    if (!ParseToolNumber(words[3].c_str(), 0, 1000000, offer) ||
        !ParseToolNumber(words[4].c_str(), 0, 1000000, demand)) {
        errorOut = prefix + "gold amounts are whole numbers 0 to 1000000, not " + words[3] + " " + words[4];
        return false;
    }
    int32_t treatyId = -1;
    std::string topic = SHELL_RAISE_PROPOSAL_TOPIC;
    if (words[2] != "none") {
        for (int32_t index = 0; index < GetTreatyTypeCount() && treatyId < 0; ++index) {
            SmartPtr<CTreatyType> type;
            type.Attach(GetTreatyTypeByIndex(index));
            if (type && strcasecmp(type->GetInternalName(), words[2].c_str()) == 0) {
                treatyId = index;
                topic = type->GetAIOfferTopic();
            }
        }
        if (treatyId < 0) {
            errorOut = prefix + "no treaty type " + words[2];
            return false;
        }
    }
    if (words.size() == 6) {
        topic = words[5];
    }
    GetGamePresentation().ShowTreatyProposal(topic.c_str(), words[2].c_str(), int32_t(proposer),
                                             world.LocalPlayerIndex, treatyId, float(offer), float(demand));
    lineOut = prefix + "player " + words[1] + " proposes " + words[2] + " (" + topic + "), offer " + words[3] +
              ", demand " + words[4];
    return true;
}
} // namespace

SShellRaiseResult RaiseQuestNotice(const std::vector<std::string>& words, std::string& lineOut,
                                   std::string& errorOut)
{
    const std::string name = words.empty() ? std::string() : words[0];
    const size_t count = words.size();
    if ((name == "ShowQuestPopup" || name == "ShowQuestNotice") && (count == 2 || count == 3)) {
        return {true, RaiseShellQuestReport(words, name == "ShowQuestPopup", lineOut, errorOut)};
    }
    if (name == "ShowTreatyProposal" && (count == 5 || count == 6)) {
        return {true, RaiseShellTreatyProposal(words, lineOut, errorOut)};
    }
    return {};
}
