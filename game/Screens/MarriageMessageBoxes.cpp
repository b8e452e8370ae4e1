/*
 * Runs the two yes/no marriage boxes from question to wedding. An Ask or Show function builds the
 * message data and queues it as a popup, and the answer comes back later through
 * OnMessageBoxResult. The game goes on changing between the two, so the result handlers test
 * world, head and champion again rather than rely on what held when the box was queued. Both paths
 * end in CreateSpouse on an unmarried dynasty head, but only the proposal to a champion plays the
 * wedding scene.
 */
#include "game/Screens/MarriageMessageBoxes.h"

#include "engine/Core/CheckedFormat.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Screens/MessageBoxKindText.h"
#include "game/Shell/GameStart.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "game/platform/SoundSystem.h"

#include <new>
#include <string>

namespace
{
constexpr const char* PROPOSE_TEXTS = "ProposeToNPCMessageBox";
constexpr const char* QUEST_MARRIAGE_TEXTS = "MarriageProposalBox";
constexpr const char* PROPOSE_PICTURE = "WeddingRings.png";
constexpr const char* QUEST_MARRIAGE_PICTURE = "Gfx\\Medallions\\WeddingRings.png";

// The dynasty head of the player when it has no spouse; null otherwise.
CDynastyMember* MarriageSingleHead(const CPlayer* player)
{
    // Each missing link gives null, so callers see no player, no dynasty, no head and a married
    // head alike. A spouse ID of -1 means unmarried.
    CDynasty* dynasty = player != nullptr ? player->GetDynasty() : nullptr;
    CDynastyMember* head = dynasty != nullptr ? dynasty->GetHead() : nullptr;
    return head != nullptr && head->GetSpouseID() == -1 ? head : nullptr;
}

// The wedding scene, its text and cue by the sovereign's sex.
void MarriagePlayWedding(CPlayer& player, CUnit* champion)
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player.GetSovereign());
    // A missing sovereign, or one without a unit type, gets the male text and cue.
    const bool female = sovereign && sovereign->GetUnitType() != nullptr && sovereign->GetUnitType()->GetGender() != 0;
    const char* text = female ? "MiniCutscene_Wedding_FemaleLeader" : "MiniCutscene_Wedding_MaleLeader";
    // The cue accompanies the scene: when the cutscene call answers 0, no sound is played either.
    if (player.ShowMiniCutscene("Inked_K_Wedding", "MiniCutscene_Wedding_Title", text, champion) == 0) {
        return;
    }
    if (CSoundSystem* sound = GetSoundSystem()) {
        sound->Play(female ? "MarrageCue_1" : "MarrageCue_2", 1, 0);
    }
}
} // namespace

CProposeToNPCPopupWndMessageData::CProposeToNPCPopupWndMessageData(CUnit* champion, CPlayer* player)
    : m_Player(player), m_Champion(champion)
{
    SetTitle(GetMessageBoxKindText(PROPOSE_TEXTS, "Title"));
    // The local string keeps the characters behind name.c_str() alive until the text is formatted.
    const std::string name = champion != nullptr ? champion->GetName() : std::string();
    SetMessageText(FormatCheckedText("proposal question", GetMessageBoxKindText(PROPOSE_TEXTS, "Message"),
                                     "Propose marriage to %s?", {SFormatArg::Text(name.c_str())})
                       .c_str());
    SetPicture(PROPOSE_PICTURE);
    SetWaitForResult(1);
}

CProposeToNPCPopupWndMessageData::~CProposeToNPCPopupWndMessageData() = default;

void CProposeToNPCPopupWndMessageData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/,
                                                          int32_t result)
{
    // The reference moves from the member to a local: the champion stays alive to the end of this
    // call, while the box data lets go of it on every answer, No included. A second result would
    // find no champion and do nothing.
    SmartPtr<CUnit> champion = m_Champion;
    m_Champion.Reset();
    CWorld* world = GetWorld();
    // The counted reference keeps the object in memory but not in the game, hence the separate
    // test for a champion destroyed while the box was open.
    if (result != MESSAGE_BOX_RESULT_YES || m_Player == nullptr || !champion || champion->IsDestroyed() ||
        world == nullptr) {
        return;
    }
    // A reputation only equal to the champion's level does not win it.
    if (m_Player->GetProposalReputation() <= float(champion->GetLevel())) {
        m_Player->ShowProposalRejected(champion.Get());
        return;
    }
    // Looked up only after the reputation test, so a refusal is shown even when the head is
    // already married.
    CDynastyMember* head = MarriageSingleHead(m_Player);
    if (head == nullptr || head->CreateSpouse(*world, champion.Get(), nullptr, nullptr) == 0) {
        return;
    }
    MarriagePlayWedding(*m_Player, champion.Get());
}

// The message text is not set here; ShowQuestMarriageProposal sets it before it queues the box.
CQuestMarriageProposalData::CQuestMarriageProposalData(int32_t playerIndex) : m_PlayerIndex(playerIndex)
{
    SetWaitForResult(1);
    SetTitle(GetMessageBoxKindText(QUEST_MARRIAGE_TEXTS, "Title"));
    SetPicture(QUEST_MARRIAGE_PICTURE);
}

void CQuestMarriageProposalData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t result)
{
    CWorld* world = GetWorld();
    // The network test is made at the answer, so in a multiplayer game a Yes closes the question
    // without effect.
    if (result != MESSAGE_BOX_RESULT_YES || world == nullptr || GetGameContext().IsMultiplayer()) {
        return;
    }
    // The head may have married while the box waited: never a second spouse.
    if (CDynastyMember* head = MarriageSingleHead(world->GetPlayer(m_PlayerIndex))) {
        // No champion is passed, unlike in the proposal above, and no wedding scene follows.
        head->CreateSpouse(*world, nullptr, nullptr, nullptr);
    }
}

void AskProposeToNPC(CUnit* champion, CPlayer* player)
{
    if (champion == nullptr) {
        return;
    }
    SmartPtr<CProposeToNPCPopupWndMessageData> message(new (std::nothrow)
                                                           CProposeToNPCPopupWndMessageData(champion, player));
    if (message) {
        QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
    }
}

void ShowQuestMarriageProposal(int32_t playerIndex, const char* text)
{
    // Tested before anything is allocated, so an offer without words never becomes an empty box.
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    SmartPtr<CQuestMarriageProposalData> message(new (std::nothrow) CQuestMarriageProposalData(playerIndex));
    if (!message) {
        return;
    }
    message->SetMessageText(text);
    QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
}
