// The shell presentation's quest reports and treaty proposals: the quest
// popup (kind 68) or the quest cut-scene popup (kind 44), and the treaty
// proposal popup (kind 73).
#include "game/Shell/ShellPresentation.h"

#include "game/Shell/QuestOpeners.h"
#include "game/Shell/TradeProposalOpener.h"

void CShellPresentation::ShowTreatyProposal(const char* topic, const char* /*treatyName*/, int32_t offeringPlayer,
                                            int32_t targetPlayer, int32_t treatyId, float firstTerm,
                                            float secondTerm)
{
    // The first term is the gold the proposer gives, the second the gold it
    // asks (the computer players' offers set one of them).
    OpenTradeProposal(topic, offeringPlayer, targetPlayer, treatyId, firstTerm, secondTerm);
}

void CShellPresentation::ShowQuestPopup(int32_t playerIndex, int32_t instance, const char* text,
                                        int32_t /*valueA*/, int32_t valueB)
{
    OpenQuestReport(playerIndex, instance, valueB, text, true);
}

void CShellPresentation::ShowQuestNotice(int32_t playerIndex, int32_t instance, const char* text,
                                         int32_t /*valueA*/, int32_t valueB)
{
    OpenQuestReport(playerIndex, instance, valueB, text, false);
}
