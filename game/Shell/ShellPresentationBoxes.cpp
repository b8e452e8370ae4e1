/*
 * Passes the game's requests for message boxes on to the functions that build them, keeping no
 * state of its own. Two methods filter first: the research path box is for a local player only,
 * and a received item is offered only to a unit.
 */
#include "game/Shell/ShellPresentation.h"

#include "engine/GameObjectPlayerQueries.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InjuryMessageBoxData.h"
#include "game/Screens/ItemMessageBoxes.h"
#include "game/Screens/MarriageMessageBoxes.h"
#include "game/Screens/NameMessageBoxes.h"
#include "game/Screens/SetResearchPathMsg.h"
#include "game/Screens/UnitMessageBoxes.h"

void CShellPresentation::ShowConqueredCityMessage(CCity* city, int32_t newOwner)
{
    ShowConqueredCity(city, newOwner);
}

void CShellPresentation::ShowSetResearchPathMessage(int32_t playerIndex)
{
    // Another machine's player chooses on its own screen.
    if (!GetGameObjectPlayerQueries().IsLocalPlayer(playerIndex)) {
        return;
    }
    ShowSetResearchPath();
}

void CShellPresentation::ShowNameChildPopup(CDynastyMember* child, int32_t female)
{
    AskNameChild(child, female);
}

void CShellPresentation::ShowMarriageProposalPopup(int32_t playerIndex, const char* text)
{
    ShowQuestMarriageProposal(playerIndex, text);
}

void CShellPresentation::ShowReceivedItemPopup(CGameItem* item, CBasicGameObject* unit)
{
    // A null object and an object that is not a CUnit both fail this cast, so in either case no
    // offer is made.
    if (auto* receiver = dynamic_cast<CUnit*>(unit)) {
        OfferReceivedItem(item, receiver);
    }
}

void CShellPresentation::ShowUnitNotice(int32_t objectId, const char* title, const char* text, int32_t injuryId)
{
    ShowInjuryReport(objectId, title, text, injuryId);
}
