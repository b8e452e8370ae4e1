/*
 * Turns presentation calls into lines of text, so that what the game asked to show can be read
 * back afterwards. Methods convert their arguments to strings and pass them to Record, which
 * appends one line to m_Calls; Count then searches those lines by name. Null pointers are
 * accepted: a text becomes empty, and an object becomes -1 or an empty name. Where the game
 * expects an answer, it comes from a member set beforehand or is a constant.
 * CScopedRecordingPresentation makes such a recorder, with its effects, the current one for as
 * long as the scope lives.
 */
#include "game/Shell/RecordingPresentation.h"

#include "engine/BasicGameObject.h"
#include "game/Battle/BattleEntry.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "game/Defs/TechData.h"
#include "game/Game/ReportItem.h"
#include "game/Objects/Unit.h"
#include "game/Player/DynastyMember.h"
#include "game/Triggers/TriggerResultCampaignBook.h"

#include <algorithm>
#include <cstdio>

namespace
{
// A std::string must not be built from null, so null becomes empty text; the record cannot tell
// the two apart.
std::string RecordingPresentationText(const char* text)
{
    return text != nullptr ? text : "";
}

std::string RecordingPresentationNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(value));
    return text;
}
} // namespace

void CRecordingPresentation::ShowMessageBox(const char* title, const char* text, const char* picture,
                                            int32_t showNext)
{
    // With title "A", a null text, picture "p" and showNext 1 the line is "ShowMessageBox A||p|1":
    // the null text keeps its place between the bars, so later arguments do not shift.
    Record("ShowMessageBox", {RecordingPresentationText(title), RecordingPresentationText(text),
                              RecordingPresentationText(picture), std::to_string(showNext)});
}

void CRecordingPresentation::ShowAIMessage(const char* title, const char* text, const char* picture)
{
    Record("ShowAIMessage", {RecordingPresentationText(title), RecordingPresentationText(text),
                             RecordingPresentationText(picture)});
}

void CRecordingPresentation::RequestMainScreenRefresh()
{
    // An empty argument list leaves the bare name, without a space after it; Count accepts that
    // form as well.
    Record("RequestMainScreenRefresh", {});
}

void CRecordingPresentation::RequestTaxRateScreensRefresh()
{
    Record("RequestTaxRateScreensRefresh", {});
}

void CRecordingPresentation::RequestKingdomLedgerRefresh(int32_t what)
{
    Record("RequestKingdomLedgerRefresh", {std::to_string(what)});
}

void CRecordingPresentation::RequestMapViewRefresh()
{
    Record("RequestMapViewRefresh", {});
}

void CRecordingPresentation::OnPlayerTurnStateChanged(int32_t playerIndex)
{
    Record("OnPlayerTurnStateChanged", {std::to_string(playerIndex)});
}

void CRecordingPresentation::ShowResearchLearnedPopup(int32_t playerIndex, CTechData* tech)
{
    // A null tech still takes its place as an empty argument: for player 2 the line is
    // "ShowResearchLearnedPopup 2|".
    Record("ShowResearchLearnedPopup",
           {std::to_string(playerIndex), tech != nullptr ? std::string(tech->GetInternalName()) : std::string()});
}

void CRecordingPresentation::RevealResourceHoards(CDataDefObject* resourceType)
{
    // For a null type the list holds one empty string, which is not the same as no argument: the
    // line ends in a space after the name.
    Record("RevealResourceHoards",
           {resourceType != nullptr ? std::string(resourceType->GetInternalName()) : std::string()});
}

void CRecordingPresentation::ApplyObjectPanelChanges(CBasicGameObject* object, const std::vector<int32_t>& kinds)
{
    // The kinds are joined with commas into a single argument, so the line has two arguments
    // however many kinds there are. Object 7 with kinds 1 and 4 gives "ApplyObjectPanelChanges
    // 7|1,4"; without kinds it is "ApplyObjectPanelChanges 7|".
    std::string list;
    for (const int32_t kind : kinds) {
        // The comma goes before every number but the first. The empty check is enough for this,
        // because a converted number is never empty text.
        if (!list.empty()) {
            list += ',';
        }
        list += std::to_string(kind);
    }
    Record("ApplyObjectPanelChanges", {std::to_string(object != nullptr ? object->GetObjectID() : -1), list});
}

void CRecordingPresentation::RefreshSelectionPanels()
{
    Record("RefreshSelectionPanels", {});
}

void CRecordingPresentation::FinishNoticesList()
{
    Record("FinishNoticesList", {});
}

void CRecordingPresentation::ShowSetResearchPathMessage(int32_t playerIndex)
{
    Record("ShowSetResearchPathMessage", {std::to_string(playerIndex)});
}

void CRecordingPresentation::ShowCutSceneMessage(const char* cutScene, const char* title, const char* body,
                                                 const char* extra)
{
    Record("ShowCutSceneMessage", {RecordingPresentationText(cutScene), RecordingPresentationText(title),
                                   RecordingPresentationText(body), RecordingPresentationText(extra)});
}

void CRecordingPresentation::ShowSimpleConversation(int32_t playerIndex, const char* text, const char* answer,
                                                    const char* background, CUnit* unit, const char* music)
{
    // The unit is written by its object ID as the fifth argument, with the music name after it; a
    // conversation without a unit has -1 there.
    Record("ShowSimpleConversation",
           {std::to_string(playerIndex), RecordingPresentationText(text), RecordingPresentationText(answer),
            RecordingPresentationText(background), std::to_string(unit != nullptr ? unit->GetObjectID() : -1),
            RecordingPresentationText(music)});
}

void CRecordingPresentation::ShowCampaignBook(CGameTriggerResult_OpenCampaignBook* book, int32_t journal)
{
    // A missing book is passed on as a null text, so the helper turns it into an empty first
    // argument and the journal number stays second.
    Record("ShowCampaignBook",
           {RecordingPresentationText(book != nullptr ? book->GetInternalName() : nullptr), std::to_string(journal)});
}

void CRecordingPresentation::ShowConqueredCityMessage(CCity* city, int32_t newOwner)
{
    // The city is written by its name here, while AddCityToLocalScreens and
    // ShowCaravanRejectedAtWar write its ID; an expected line must use the matching form.
    Record("ShowConqueredCityMessage",
           {city != nullptr ? city->GetCityName() : std::string(), std::to_string(newOwner)});
}

void CRecordingPresentation::ShowTextReportItem(const char* text, const char* subject)
{
    Record("ShowTextReportItem", {RecordingPresentationText(text), RecordingPresentationText(subject)});
}

void CRecordingPresentation::OpenLoreBookTutorialPage(const char* tutorialName)
{
    Record("OpenLoreBookTutorialPage", {RecordingPresentationText(tutorialName)});
}

void CRecordingPresentation::OpenLoreBookForTech(const char* techName)
{
    Record("OpenLoreBookForTech", {RecordingPresentationText(techName)});
}

void CRecordingPresentation::OpenLoreBookForImprovementType(const char* typeName)
{
    Record("OpenLoreBookForImprovementType", {RecordingPresentationText(typeName)});
}

void CRecordingPresentation::OpenLoreBookForSpell(const char* spellName)
{
    Record("OpenLoreBookForSpell", {RecordingPresentationText(spellName)});
}

void CRecordingPresentation::RefreshSpellVictoryDisplay()
{
    Record("RefreshSpellVictoryDisplay", {});
}

void CRecordingPresentation::PlaySound(const char* name, int32_t flagA, int32_t flagB)
{
    // The two flags are written as plain numbers after the name, in the order they were passed.
    Record("PlaySound", {RecordingPresentationText(name), std::to_string(flagA), std::to_string(flagB)});
}

void CRecordingPresentation::PlayPaperClickSound()
{
    Record("PlayPaperClickSound", {});
}

void CRecordingPresentation::ShakeCamera(float durationSeconds, float strength, float delaySeconds,
                                         int32_t worldMap)
{
    // The three floats go through the %g helper and the map flag through std::to_string: 0.5
    // seconds, strength 2, no delay and flag 1 give "ShakeCamera 0.5|2|0|1".
    Record("ShakeCamera", {RecordingPresentationNumber(durationSeconds), RecordingPresentationNumber(strength),
                           RecordingPresentationNumber(delaySeconds), std::to_string(worldMap)});
}

void CRecordingPresentation::CentreMainMapView(int32_t x, int32_t y)
{
    Record("CentreMainMapView", {std::to_string(x), std::to_string(y)});
}

void CRecordingPresentation::SetWorldLightOverride(const SWorldLightOverride& light)
{
    // Five values make up the line: the time and the four marks. Two lights that agree in these
    // give the same line, whatever else they hold.
    Record("SetWorldLightOverride",
           {RecordingPresentationNumber(light.timeSeconds), std::to_string(light.hasAmbient),
            std::to_string(light.hasDiffuse), std::to_string(light.hasRim0), std::to_string(light.hasRim1)});
}

// The object parameter has no name because it is not used: the line holds the player and the
// scene's kingdom cut scene, so calls that differ in the object alone look the same.
void CRecordingPresentation::ShowMiniCutScene(int32_t playerIndex, const CMiniCutSceneData& scene,
                                              CBasicGameObject*)
{
    Record("ShowMiniCutScene", {std::to_string(playerIndex), scene.GetKingdomCutScene()});
}

void CRecordingPresentation::OnLocalUnitGoing(CBasicGameObject* unit, int32_t selected)
{
    Record("OnLocalUnitGoing", {std::to_string(unit != nullptr ? unit->GetObjectID() : -1), std::to_string(selected)});
}

// Counts calls by their whole name, not by a prefix: after the name the line must end or go on
// with a space. "ShowQuest" therefore does not count a "ShowQuestPopup" line. Since the bar is no
// such end, a name given with arguments must carry all of them: "OnLocalUnitGoing 5" does not
// match "OnLocalUnitGoing 5|1".
size_t CRecordingPresentation::Count(const std::string& name) const
{
    return size_t(std::count_if(m_Calls.begin(), m_Calls.end(), [&name](const std::string& call) {
        // The comparison comes first for a reason: once it succeeds the line is at least as long
        // as the name, so reading the character at that position stays within the string.
        return call.compare(0, name.size(), name) == 0 && (call.size() == name.size() || call[name.size()] == ' ');
    }));
}

void CRecordingPresentation::ClearSelection()
{
    // Uses the same -1 that SelectObjectOnMap stores for a null object, so "nothing selected" has
    // one value whichever way it came about.
    m_SelectedObjectID = -1;
    Record("ClearSelection", {});
}

void CRecordingPresentation::ShowReportItem(CReportItem* item, int32_t showNow)
{
    // A null item is recorded as the bare name, without placeholders, and showNow is left out as
    // well. That keeps it apart from an item with an empty text, whose line has all four
    // arguments.
    if (item == nullptr) {
        Record("ShowReportItem", {});
        return;
    }
    Record("ShowReportItem", {item->GetText(), std::to_string(item->GetCategory()), item->GetMedallionImage(),
                              std::to_string(showNow)});
}

void CRecordingPresentation::OnPlayerLeftGame(int32_t playerIndex)
{
    Record("OnPlayerLeftGame", {std::to_string(playerIndex)});
}

void CRecordingPresentation::OnPlayerKilled(int32_t playerIndex)
{
    Record("OnPlayerKilled", {std::to_string(playerIndex)});
}

void CRecordingPresentation::RemoveTileReports(int32_t x, int32_t y, int32_t category)
{
    Record("RemoveTileReports", {std::to_string(x), std::to_string(y), std::to_string(category)});
}

void CRecordingPresentation::PlaceTileReportMarker(CReportItem* item, const char* image, int32_t x, int32_t y)
{
    (void)item;
    // The marker is known by its image and tile alone; the report item it belongs to does not
    // appear in the line.
    Record("PlaceTileReportMarker", {image != nullptr ? image : "", std::to_string(x), std::to_string(y)});
}

void CRecordingPresentation::ShowStatusMessage(const char* text)
{
    Record("ShowStatusMessage", {RecordingPresentationText(text)});
}

void CRecordingPresentation::HideStatusMessage()
{
    Record("HideStatusMessage", {});
}

void CRecordingPresentation::ShowNamedAIMessage(const char* title, const char* text, const char* picture,
                                                const char* helpPage)
{
    Record("ShowNamedAIMessage", {RecordingPresentationText(title), RecordingPresentationText(text),
                                  RecordingPresentationText(picture), RecordingPresentationText(helpPage)});
}

int32_t CRecordingPresentation::PlayLayeredMusicGroup(const char* cueName, int32_t flag)
{
    Record("PlayLayeredMusicGroup", {RecordingPresentationText(cueName), std::to_string(flag)});
    // The answer does not depend on the cue or the flag: it is whatever m_MusicAnswer holds, so a
    // caller's handling of different answers can be driven by setting that member first.
    return m_MusicAnswer;
}

void CRecordingPresentation::FlagMusicGroupLayers(const char* cueName, int32_t value)
{
    Record("FlagMusicGroupLayers", {RecordingPresentationText(cueName), std::to_string(value)});
}

void CRecordingPresentation::SelectObjectOnMap(CBasicGameObject* object, int32_t centre, int32_t force,
                                               int32_t keepSelection)
{
    // The ID is stored before the call is recorded, because the line is built from the member. It
    // is replaced on each call whatever centre, force and keepSelection say; these three are
    // recorded and have no other effect here.
    m_SelectedObjectID = object != nullptr ? object->GetObjectID() : -1;
    Record("SelectObjectOnMap", {std::to_string(m_SelectedObjectID), std::to_string(centre), std::to_string(force),
                                 std::to_string(keepSelection)});
}

void CRecordingPresentation::MarkUnitListEntry(CBasicGameObject* unit)
{
    Record("MarkUnitListEntry", {std::to_string(unit != nullptr ? unit->GetObjectID() : -1)});
}

void CRecordingPresentation::AddEmpireTreeEntry(int32_t playerIndex, int32_t kind, int32_t objectId, const char* text)
{
    // Three numbers and the text, which comes last; a null text thus leaves the line ending in a
    // bar.
    Record("AddEmpireTreeEntry", {std::to_string(playerIndex), std::to_string(kind), std::to_string(objectId),
                                  RecordingPresentationText(text)});
}

void CRecordingPresentation::OnPlayerPowerRatingChanged(int32_t playerIndex)
{
    Record("OnPlayerPowerRatingChanged", {std::to_string(playerIndex)});
}

void CRecordingPresentation::ShowPioneerImprovementMessage(CBasicGameObject* improvement, CBasicGameObject* unit)
{
    // Improvement first, unit second, each with its own -1, so the line shows which of the two was
    // null.
    Record("ShowPioneerImprovementMessage", {std::to_string(improvement != nullptr ? improvement->GetObjectID() : -1),
                                             std::to_string(unit != nullptr ? unit->GetObjectID() : -1)});
}

void CRecordingPresentation::RequestCityViewRefresh()
{
    Record("RequestCityViewRefresh", {});
}

void CRecordingPresentation::AddCityToLocalScreens(CCity* city)
{
    // The city ID is recorded here, not the object ID used for units.
    Record("AddCityToLocalScreens", {std::to_string(city != nullptr ? city->GetCityID() : -1)});
}

void CRecordingPresentation::ShowNameChildPopup(CDynastyMember* child, int32_t female)
{
    // A null child gives an empty first argument; the female flag is written as passed and not
    // compared with the child.
    Record("ShowNameChildPopup", {child != nullptr ? child->GetName() : std::string(), std::to_string(female)});
}

void CRecordingPresentation::ShowMarriageProposalPopup(int32_t playerIndex, const char* text)
{
    Record("ShowMarriageProposalPopup", {std::to_string(playerIndex), text != nullptr ? text : ""});
}

void CRecordingPresentation::OpenCityActionScreen(CCity* city, int32_t action)
{
    // A city is named in this line, whereas the unit counterpart below writes an object ID, with
    // -1 for null.
    Record("OpenCityActionScreen", {city != nullptr ? city->GetCityName() : std::string(), std::to_string(action)});
}

void CRecordingPresentation::OpenUnitActionScreen(CUnit* unit, int32_t action, int32_t playerIndex)
{
    Record("OpenUnitActionScreen", {std::to_string(unit != nullptr ? unit->GetObjectID() : -1),
                                    std::to_string(action), std::to_string(playerIndex)});
}

int32_t CRecordingPresentation::OpenTrophyWindow(CAbilityBonusOption* trophy, const char* sourceName,
                                                 int32_t questTrophy)
{
    Record("OpenTrophyWindow", {trophy != nullptr ? trophy->GetInternalName() : "",
                                RecordingPresentationText(sourceName), std::to_string(questTrophy)});
    // The call is recorded first and the preset answer returned after it, so the line is there
    // whichever answer was chosen.
    return m_TrophyWindowAnswer;
}

int32_t CRecordingPresentation::OpenBattleInitiation(CBattleEntry* entry)
{
    // The entry is known by its battle ID, read at the time of the call; the line keeps the text,
    // so the entry may go away afterwards.
    Record("OpenBattleInitiation", {std::to_string(entry != nullptr ? entry->GetBattleId() : -1)});
    return m_BattleInitiationAnswer;
}

void CRecordingPresentation::SetBattlePopupFlag(int32_t on)
{
    Record("SetBattlePopupFlag", {std::to_string(on)});
}

void CRecordingPresentation::ShowQuestPopup(int32_t playerIndex, int32_t instance, const char* text, int32_t valueA,
                                            int32_t valueB)
{
    // Has the same argument layout as ShowQuestNotice, so the name at the start of the line is
    // what tells a popup from a notice.
    Record("ShowQuestPopup", {std::to_string(playerIndex), std::to_string(instance), RecordingPresentationText(text),
                              std::to_string(valueA), std::to_string(valueB)});
}

void CRecordingPresentation::ShowQuestNotice(int32_t playerIndex, int32_t instance, const char* text, int32_t valueA,
                                             int32_t valueB)
{
    Record("ShowQuestNotice", {std::to_string(playerIndex), std::to_string(instance), RecordingPresentationText(text),
                               std::to_string(valueA), std::to_string(valueB)});
}

void CRecordingPresentation::ShowQuestConditionPopup(const char* questName, const char* objectiveText, int32_t targetX,
                                                     int32_t targetY, int32_t unitX, int32_t unitY)
{
    // After the two texts come the target's coordinates and then the unit's, x before y in both
    // pairs.
    Record("ShowQuestConditionPopup",
           {RecordingPresentationText(questName), RecordingPresentationText(objectiveText), std::to_string(targetX),
            std::to_string(targetY), std::to_string(unitX), std::to_string(unitY)});
}

void CRecordingPresentation::ShowQuestChoicePopup(const SQuestChoicePopup& popup)
{
    // The line grows with the number of choices: title and instance come first, then one
    // "choice:available" argument for each choice.
    std::vector<std::string> arguments = {RecordingPresentationText(popup.title), std::to_string(popup.instance)};
    for (size_t i = 0; i < popup.choices.size(); ++i) {
        // The two lists may differ in length; a choice without an entry in available counts as 0,
        // which also keeps the index in range. Title "Offer", instance 3, choices "Accept" and
        // "Refuse" and a single available value 1 give "ShowQuestChoicePopup
        // Offer|3|Accept:1|Refuse:0".
        const int32_t available = i < popup.available.size() ? popup.available[i] : 0;
        arguments.push_back(popup.choices[i] + ":" + std::to_string(available));
    }
    Record("ShowQuestChoicePopup", arguments);
}

void CRecordingPresentation::UpdateQuestInEmpireTree(int32_t playerIndex, int32_t instance)
{
    Record("UpdateQuestInEmpireTree", {std::to_string(playerIndex), std::to_string(instance)});
}

// Builds the one format that the recorded lines share. Lines are appended and never merged, so
// repeated calls stay separate and m_Calls keeps the order in which they came.
void CRecordingPresentation::Record(const char* name, const std::vector<std::string>& arguments)
{
    std::string call = name;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // A space sets off the first argument and a bar each later one. Count relies on that space
        // to find the end of the name, so a change here must be made there too.
        call += (i == 0 ? " " : "|") + arguments[i];
    }
    m_Calls.push_back(call);
}

// Hands out the addresses of its own member and of that member's effects, so the object has to
// stay where it is while the game uses them.
CScopedRecordingPresentation::CScopedRecordingPresentation()
{
    SetGamePresentation(&m_Presentation);
    SetEffectManager(&m_Presentation.m_Effects);
}

// Both pointers are cleared before the members are destroyed, so neither is left pointing at a
// dead recorder. Null is set, not what was current before: when an inner scope ends, an outer one
// is no longer in place, so scopes should not be nested.
CScopedRecordingPresentation::~CScopedRecordingPresentation()
{
    SetEffectManager(nullptr);
    SetGamePresentation(nullptr);
}

void CRecordingPresentation::ShowPlayerMessageWindow(int32_t playerIndex, const char* text, CUnit* unit)
{
    Record("ShowPlayerMessageWindow", {std::to_string(playerIndex), RecordingPresentationText(text),
                                       std::to_string(unit != nullptr ? unit->GetObjectID() : -1)});
}

void CRecordingPresentation::ShowCaravanRejectedAtWar(CCity* city)
{
    Record("ShowCaravanRejectedAtWar", {std::to_string(city != nullptr ? city->GetCityID() : -1)});
}

void CRecordingPresentation::ShowTreatyProposal(const char* topic, const char* treatyName, int32_t offeringPlayer,
                                                int32_t targetPlayer, int32_t treatyId, float firstTerm,
                                                float secondTerm)
{
    // The two terms go through the %g helper, so a whole term such as 50 is written "50" and not
    // with six decimals.
    Record("ShowTreatyProposal",
           {RecordingPresentationText(topic), RecordingPresentationText(treatyName), std::to_string(offeringPlayer),
            std::to_string(targetPlayer), std::to_string(treatyId), RecordingPresentationNumber(firstTerm),
            RecordingPresentationNumber(secondTerm)});
}

void CRecordingPresentation::OpenBattleResolution(CBattleResults* results, int32_t tactical)
{
    // Of the results only the outcome is kept, with -1 standing for null results.
    Record("OpenBattleResolution",
           {std::to_string(results != nullptr ? results->GetOutcome() : -1), std::to_string(tactical)});
}

int32_t CRecordingPresentation::OpenTacticalBattleScreen(CUnit* attacker, CUnit* defender)
{
    Record("OpenTacticalBattleScreen", {std::to_string(attacker != nullptr ? attacker->GetObjectID() : -1),
                                        std::to_string(defender != nullptr ? defender->GetObjectID() : -1)});
    // Answers from the same member that GetTacticalPlaybackSpeed checks, so the game sees a
    // consistent picture: either the screen opened and has a speed, or neither.
    return m_TacticalScreenShown ? 1 : 0;
}

int32_t CRecordingPresentation::BeginTacticalSpellCast(CBasicGameObject* unit, const char* spellName)
{
    Record("BeginTacticalSpellCast",
           {std::to_string(unit != nullptr ? unit->GetObjectID() : -1), RecordingPresentationText(spellName)});
    // The answer is 0 for every unit and spell, null ones included; unlike the music or trophy
    // answers it cannot be preset.
    return 0;
}

void CRecordingPresentation::EndTacticalSpellTargeting(CBasicGameObject* unit)
{
    Record("EndTacticalSpellTargeting", {std::to_string(unit != nullptr ? unit->GetObjectID() : -1)});
}

void CRecordingPresentation::OnTacticalUnitFinishedMoving(CBasicGameObject* unit)
{
    Record("OnTacticalUnitFinishedMoving", {std::to_string(unit != nullptr ? unit->GetObjectID() : -1)});
}

void CRecordingPresentation::RefreshTacticalViewAfterExchange(CBasicGameObject* attacker, CBasicGameObject* defender)
{
    // The attacker comes first and the defender second; a missing one is written as -1 and keeps
    // its place.
    Record("RefreshTacticalViewAfterExchange", {std::to_string(attacker != nullptr ? attacker->GetObjectID() : -1),
                                                std::to_string(defender != nullptr ? defender->GetObjectID() : -1)});
}

void CRecordingPresentation::ShowTacticalTurnUnit(CBasicGameObject* unit)
{
    Record("ShowTacticalTurnUnit", {std::to_string(unit != nullptr ? unit->GetObjectID() : -1)});
}

void CRecordingPresentation::HandleTacticalInitiativeEvent(InitiativeEvent* event)
{
    Record("HandleTacticalInitiativeEvent",
           {std::to_string(event != nullptr ? event->GetKind() : -1),
            std::to_string(event != nullptr ? int64_t(event->GetTurnIndex()) : -1)});
}

void CRecordingPresentation::RefreshTacticalUnitDisplay(CBasicGameObject* unit)
{
    Record("RefreshTacticalUnitDisplay", {std::to_string(unit != nullptr ? unit->GetObjectID() : -1)});
}

void CRecordingPresentation::RefreshTacticalScreen()
{
    Record("RefreshTacticalScreen", {});
}

void CRecordingPresentation::ClearTacticalScreen()
{
    Record("ClearTacticalScreen", {});
}

void CRecordingPresentation::CloseTacticalBattleScreen()
{
    Record("CloseTacticalBattleScreen", {});
}

// A query that leaves no line in the record. When no tactical screen is shown it answers false and
// does not touch speed, so the caller's value remains.
bool CRecordingPresentation::GetTacticalPlaybackSpeed(float& speed) const
{
    if (!m_TacticalScreenShown) {
        return false;
    }
    speed = m_TacticalSpeed;
    return true;
}

void CRecordingPresentation::StartQuickBattleAnimation(CUnit* attacker, CUnit* defender, CBattleResults* results)
{
    Record("StartQuickBattleAnimation",
           {std::to_string(attacker != nullptr ? attacker->GetObjectID() : -1),
            std::to_string(defender != nullptr ? defender->GetObjectID() : -1),
            std::to_string(results != nullptr ? results->GetOutcome() : -1)});
    // The base class's version runs as well, after the line is in place, so anything it records in
    // turn comes later in m_Calls.
    IGamePresentation::StartQuickBattleAnimation(attacker, defender, results);
}

int32_t CRecordingPresentation::SpawnCombatText(const SCombatTextRecord& text)
{
    // Joins the three parts of a colour with commas, so that each colour stays one argument
    // between the bars: 1, 0.5 and 0 become "1,0.5,0".
    const auto colour = [](const float rgb[3]) {
        return RecordingPresentationNumber(rgb[0]) + "," + RecordingPresentationNumber(rgb[1]) + "," +
               RecordingPresentationNumber(rgb[2]);
    };
    Record("SpawnCombatText", {std::to_string(text.objectId), text.text, colour(text.first), colour(text.second),
                               std::to_string(text.style)});
    // The answer is a constant 1 for any text, including one whose object ID belongs to nothing.
    return 1;
}

int32_t CRecordingPresentation::UpdateHPHUDTextureForUnit(int32_t objectId)
{
    Record("UpdateHPHUDTextureForUnit", {std::to_string(objectId)});
    // Answers 1 without looking the object up, so any ID gets the same result.
    return 1;
}

void CRecordingPresentation::FocusTacticalCameraOnUnit(CBasicGameObject* object, int32_t flag)
{
    Record("FocusTacticalCameraOnUnit",
           {std::to_string(object != nullptr ? object->GetObjectID() : -1), std::to_string(flag)});
}

void CRecordingPresentation::OpenConversationPopup(const char* topic, int32_t speakerIndex, int32_t listenerIndex)
{
    // The topic comes first, then the speaker and the listener; swapping the two players gives a
    // different line.
    Record("OpenConversationPopup",
           {RecordingPresentationText(topic), std::to_string(speakerIndex), std::to_string(listenerIndex)});
}

void CRecordingPresentation::ShowRecruitNPCChoicePopup(CUnit* champion, int32_t playerIndex)
{
    Record("ShowRecruitNPCChoicePopup",
           {std::to_string(champion != nullptr ? champion->GetObjectID() : -1), std::to_string(playerIndex)});
}

void CRecordingPresentation::OpenRequestAttackConversation(int32_t speakerIndex, int32_t listenerIndex,
                                                           int32_t targetIndex, int32_t gold)
{
    // All four values are plain numbers, so their order alone tells them apart: speaker, listener,
    // target, gold.
    Record("OpenRequestAttackConversation", {std::to_string(speakerIndex), std::to_string(listenerIndex),
                                             std::to_string(targetIndex), std::to_string(gold)});
}

void CRecordingPresentation::SetMapViewCameraShake(int32_t worldMap, int32_t on, float strength)
{
    // The strength is recorded even when the shake is switched off: world map 1, off, strength
    // 0.25 gives "SetMapViewCameraShake 1|0|0.25".
    Record("SetMapViewCameraShake",
           {std::to_string(worldMap), std::to_string(on), RecordingPresentationNumber(strength)});
}
