// The conversations that `raise` asks for, as the turn flow raises them: a
// computer player's words to a player (a threat with its tribute), its
// request to join a war for gold, a campaign trigger's simple conversation
// and a quest's choice.
#include "ShellRaiseNarrative.h"

#include "ShellBattles.h"
#include "ShellRaiseCall.h"
#include "../common/ToolArguments.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <string>
#include <vector>

namespace
{
// "local", "aiN" (the Nth major player other than the local one, N from 1)
// or a player index.
bool ParseConversationPlayer(const std::string& word, const CWorld& world, int32_t& playerOut)
{
    if (word == "local") {
        playerOut = world.LocalPlayerIndex;
        // A negative local index fails the call, yet playerOut has already taken that value; the
        // other failures here leave it as it was.
        return playerOut >= 0;
    }
    if (word.rfind("ai", 0) == 0 && word.size() == 3 && word[2] >= '1' && word[2] <= '9') {
        int seen = 0;
        for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
            // The count goes up last in the chain, so the local player, empty slots and players
            // that are not major use up no N. With the local player at 0, one that is not major at
            // 1 and major ones at 2 and 3, ai2 gives 3.
            if (index != world.LocalPlayerIndex && world.GetPlayer(index) != nullptr &&
                world.IsMajorPlayer(index) != 0 && ++seen == word[2] - '0') {
                playerOut = index;
                return true;
            }
        }
        return false;
    }
    int64_t index = 0;
    if (!ParseToolNumber(word.c_str(), 0, world.GetNumPlayers() - 1, index)) {
        return false;
    }
    playerOut = int32_t(index);
    return true;
}

// Reads a gold amount of 0 to 1,000,000, which fits the 32-bit result. goldOut keeps its old value
// on failure.
bool ParseConversationGold(const std::string& word, int32_t& goldOut)
{
    int64_t gold = 0;
    if (!ParseToolNumber(word.c_str(), 0, 1000000, gold)) {
        return false;
    }
    goldOut = int32_t(gold);
    return true;
}
} // namespace

// Matches the word count along with the name, so a known name with the wrong number of words gets
// the same empty answer as a foreign one, and neither string is touched. Once a form matches,
// known is true and ok tells whether the popup was asked for.
SShellRaiseResult RaiseConversationNotice(const std::vector<std::string>& words, std::string& lineOut,
                                          std::string& errorOut)
{
    // The names bind by position to the fields of SShellRaiseCall, so their order must follow the
    // struct's.
    const auto [world, presentation, name, count, prefix] = ReadShellRaiseCall(words);
    if (world == nullptr) {
        return {};
    }
    // OpenConversationPopup TOPIC SPEAKER [LISTENER [TRIBUTE]]
    if (name == "OpenConversationPopup" && count >= 3 && count <= 5) {
        int32_t speaker = -1;
        int32_t listener = world->LocalPlayerIndex;
        int32_t tribute = 0;
        if (!ParseConversationPlayer(words[2], *world, speaker) ||
            (count >= 4 && !ParseConversationPlayer(words[3], *world, listener))) {
            // The speaker is parsed first, so one still negative means that its word failed;
            // otherwise it was the listener's.
            errorOut = prefix + "no player " + (speaker < 0 ? words[2] : words[3]);
            return {true, false};
        }
        if (count == 5 && !ParseConversationGold(words[4], tribute)) {
            errorOut = prefix + "no tribute " + words[4];
            return {true, false};
        }
        // As the computer player's request to talk leaves it with the speaker.
        SConversationSubject subject;
        subject.tribute = tribute;
        // The popup call below has no argument for the tribute, so the subject that carries it is
        // set on the speaker first. Without a tribute word it carries 0.
        world->GetPlayer(speaker)->SetConversationSubject(subject);
        presentation.OpenConversationPopup(words[1].c_str(), speaker, listener);
        lineOut = prefix + words[1] + " from player " + std::to_string(speaker) + " to player " +
                  std::to_string(listener) + (count == 5 ? ", tribute " + std::to_string(tribute) : "");
        return {true, true};
    }
    // OpenRequestAttackConversation SPEAKER TARGET GOLD [LISTENER]
    if (name == "OpenRequestAttackConversation" && (count == 4 || count == 5)) {
        int32_t speaker = -1;
        int32_t target = -1;
        int32_t listener = world->LocalPlayerIndex;
        int32_t gold = 0;
        if (!ParseConversationPlayer(words[1], *world, speaker) || !ParseConversationPlayer(words[2], *world, target) ||
            (count == 5 && !ParseConversationPlayer(words[4], *world, listener))) {
            errorOut = prefix + "no such player among " + words[1] + ", " + words[2] +
                       (count == 5 ? ", " + words[4] : std::string());
            return {true, false};
        }
        // Checked before the speaker's subject is set, so a refused amount leaves that subject as
        // it was.
        if (!ParseConversationGold(words[3], gold)) {
            errorOut = prefix + "no gold " + words[3];
            return {true, false};
        }
        SConversationSubject subject;
        subject.otherPlayer = target;
        world->GetPlayer(speaker)->SetConversationSubject(subject);
        presentation.OpenRequestAttackConversation(speaker, listener, target, gold);
        lineOut = prefix + "player " + std::to_string(speaker) + " asks player " + std::to_string(listener) +
                  " to attack player " + std::to_string(target) + " for " + std::to_string(gold) + " gold";
        return {true, true};
    }
    // ShowSimpleConversation "TEXT" "ANSWER" [UNIT]
    if (name == "ShowSimpleConversation" && (count == 3 || count == 4)) {
        SmartPtr<CUnit> unit;
        // With three words the helper succeeds and leaves unit null, so the conversation opens
        // without one; false comes only from a word that names no unit.
        if (!FindOptionalRaiseUnit(words, 3, prefix, unit, errorOut)) {
            return {true, false};
        }
        presentation.ShowSimpleConversation(world->LocalPlayerIndex, words[1].c_str(), words[2].c_str(), "",
                                            unit.Get(), "");
        lineOut = prefix + "player " + std::to_string(world->LocalPlayerIndex) +
                  (unit ? ", unit " + std::to_string(unit->GetObjectID()) : std::string(", no unit"));
        return {true, true};
    }
    // ShowQuestChoicePopup INSTANCE "QUESTION" OPTION... (an option led by
    // "-" cannot be taken)
    if (name == "ShowQuestChoicePopup" && count >= 4) {
        int64_t instance = 0;
        // The upper bound makes the later narrowing to int32_t lossless. The number is not
        // compared here with the quests the player holds.
        if (!ParseToolNumber(words[1].c_str(), 0, INT32_MAX, instance)) {
            errorOut = prefix + "no quest instance " + words[1];
            return {true, false};
        }
        SQuestChoicePopup popup;
        popup.title = "";
        popup.choiceText = words[2].c_str();
        popup.playerIndex = world->LocalPlayerIndex;
        popup.instance = int32_t(instance);
        for (size_t index = 3; index < count; ++index) {
            // A lone "-" is too short to be a mark and stays an open option with that text.
            const bool closed = words[index].size() > 1 && words[index][0] == '-';
            // choices and available run in step, one entry of each per word: Fight -Flee gives the
            // texts Fight and Flee with the flags 1 and 0.
            popup.choices.push_back(closed ? words[index].substr(1) : words[index]);
            popup.available.push_back(closed ? 0 : 1);
        }
        presentation.ShowQuestChoicePopup(popup);
        lineOut = prefix + "quest " + std::to_string(instance) + ", " + std::to_string(count - 3) + " options";
        return {true, true};
    }
    return {};
}

// One hand-kept text for forms that several functions match: a change to a name or word count in
// one of them needs the same change here.
std::string DescribeNarrativeRaiseNames()
{
    return ", OpenConversationPopup TOPIC SPEAKER [LISTENER [TRIBUTE]], OpenRequestAttackConversation SPEAKER "
           "TARGET GOLD [LISTENER], ShowSimpleConversation \"TEXT\" \"ANSWER\" [UNIT], ShowQuestChoicePopup "
           "INSTANCE \"QUESTION\" OPTION..., ShowQuestPopup QUEST [\"TEXT\"], ShowQuestNotice QUEST [\"TEXT\"], "
           "ShowTreatyProposal PLAYER TREATY OFFER DEMAND [\"TOPIC\"], ShowMiniCutScene MOVIE TITLE_TEXT TEXT [UNIT], "
           "ShowCutSceneMessage MOVIE \"TITLE\" \"TEXT\" [CUE], ShowCampaignBook TRIGGER|sample1|sample3 [JOURNAL], "
           "ShowQuestConditionPopup QUEST \"OBJECTIVE\" [X Y UX UY]";
}
