// The campaign popups that `raise` asks for: the objectives popup a quest
// opens as it sets up an objective to announce. The campaign screen is
// reached by the title menu's Campaign and the campaign books by
// `raise ShowCampaignBook` (ShellRaiseStory.cpp).
#include "ShellRaiseNarrative.h"

#include "../common/ToolArguments.h"
#include "engine/Core/SmartPtr.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <string>
#include <vector>

namespace
{
// The largest tile coordinate a script names.
constexpr int64_t SHELL_RAISE_CAMPAIGN_MAX_TILE = 100000;
} // namespace

SShellRaiseResult RaiseCampaignNotice(const std::vector<std::string>& words, std::string& lineOut,
                                      std::string& errorOut)
{
    const std::string& name = words.empty() ? std::string() : words[0];
    const size_t count = words.size();
    if (GetWorld() == nullptr) {
        return {};
    }
    // ShowQuestConditionPopup QUEST "OBJECTIVE" [X Y UX UY]
    if (name == "ShowQuestConditionPopup" && (count == 3 || count == 7)) {
        const std::string prefix = "raise " + name + ": ";
        SmartPtr<CQuestDef> quest;
        quest.Attach(FindQuestDef(words[1].c_str()));
        if (!quest) {
            errorOut = prefix + "no quest " + words[1];
            return {true, false};
        }
        int64_t tiles[4] = {-1, -1, -1, -1};
        for (size_t i = 3; i < count; ++i) {
            if (!ParseToolNumber(words[i].c_str(), -1, SHELL_RAISE_CAMPAIGN_MAX_TILE, tiles[i - 3])) {
                errorOut = prefix + "no tile value " + words[i];
                return {true, false};
            }
        }
        GetGamePresentation().ShowQuestConditionPopup(quest->GetDisplayName().c_str(), words[2].c_str(),
                                                      int32_t(tiles[0]), int32_t(tiles[1]), int32_t(tiles[2]),
                                                      int32_t(tiles[3]));
        lineOut = prefix + "quest " + words[1] + " \"" + words[2] + "\"" +
                  (tiles[0] != -1 && tiles[1] != -1
                       ? ", at " + std::to_string(tiles[0]) + "," + std::to_string(tiles[1]) + ", Done to " +
                             std::to_string(tiles[2]) + "," + std::to_string(tiles[3])
                       : std::string(", no tile"));
        return {true, true};
    }
    return {};
}
