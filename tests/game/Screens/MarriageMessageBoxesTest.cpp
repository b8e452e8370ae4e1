// The marriage boxes over a live game: a proposal whose reputation only
// equals the champion's level is refused, one above it weds a single
// dynasty head and plays the wedding; a marriage the game offers gives the
// head one spouse, never a second, and none in a network game.

#include "game/Screens/MarriageMessageBoxes.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/World/LiveWorldTest.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// The recording presentation stands in for the real one, so the tests count windows and cut scenes
// by the name of the call. The game context is only a member here: a test that needs to choose the
// game type installs it itself.
class MarriageMessageBoxesTest : public CLiveWorldTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up returns from that function only, so it has to be
        // asked for here before the test goes on without a world.
        CLiveWorldTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SetGamePresentation(&m_Presentation);
    }
    void TearDown() override
    {
        // Both globals may point at members of this fixture, so they are cleared before those
        // members are destroyed, and while the world still stands. The context is cleared even
        // after a test that never set it.
        SetGamePresentation(nullptr);
        SetGameContext(nullptr);
        CLiveWorldTest::TearDown();
    }

    // A negative index means no local player is set; player 0 is used then, so the result can be
    // handed to GetPlayer.
    int32_t Local() const { return m_World->LocalPlayerIndex >= 0 ? m_World->LocalPlayerIndex : 0; }

    // Puts a level 1 champion of the given owner on open ground. The result is empty when nothing
    // was created or the object is no CUnit, so callers check it before use.
    SmartPtr<CUnit> MakeChampion(int32_t owner)
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenRow(x, y));
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("Human_Male"));
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_CHAMPION, owner, "Human_Male", x, y,
                                               type.Get(), 1, 1, -1, -1, -1));
        return SmartPtr<CUnit>(dynamic_cast<CUnit*>(made.Get()));
    }

    // Null when the player, the dynasty or its head is missing. The pointer is a bare one that the
    // tests do not release.
    CDynastyMember* Head() const
    {
        CPlayer* player = m_World->GetPlayer(Local());
        CDynasty* dynasty = player != nullptr ? player->GetDynasty() : nullptr;
        return dynasty != nullptr ? dynasty->GetHead() : nullptr;
    }

    CRecordingPresentation m_Presentation;
    CTestGameContext m_Context;
};

TEST_F(MarriageMessageBoxesTest, AProposalAtAReputationEqualToTheLevelIsRefused)
{
    CPlayer* player = m_World->GetPlayer(Local());
    ASSERT_NE(player, nullptr);
    const int32_t other = Local() == 0 ? 1 : 0;
    SmartPtr<CUnit> champion = MakeChampion(other);
    ASSERT_TRUE(champion);
    // The sovereign's level counts into the reputation (less one).
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player->GetSovereign());
    // Raised before the reputation is read, so that the figure below already counts the three
    // levels. Without a sovereign the reputation is taken as it stands.
    if (sovereign) {
        sovereign->SetLevel(sovereign->GetLevel() + 3, 0);
    }
    const float reputation = player->GetProposalReputation();
    // Levels are whole numbers, so only a whole reputation can tie with one. It must also leave
    // room for a level below it: a reputation of 2 gives level 2 for the refusal and level 1 for
    // the wedding.
    if (reputation != std::floor(reputation) || reputation < 2.0f) {
        GTEST_SKIP() << "the sample start's reputation " << reputation << " is no whole level above 1";
    }
    SmartPtr<CProposeToNPCPopupWndMessageData> box(new CProposeToNPCPopupWndMessageData(champion.Get(), player));
    EXPECT_EQ(box->GetStyle(), MESSAGE_BOX_STYLE_YES_NO);
    EXPECT_EQ(box->GetPicture(), "WeddingRings.png");
    EXPECT_NE(box->GetMessageText().find(champion->GetName()), std::string::npos);

    champion->SetLevel(int32_t(reputation), 0);
    // Makes sure that the level was taken as given; otherwise the answer below would not test a
    // tie.
    ASSERT_EQ(float(champion->GetLevel()), reputation);
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(m_Presentation.Count("ShowPlayerMessageWindow"), 1u) << "refused at an equal level";
    EXPECT_EQ(m_Presentation.Count("ShowMiniCutScene"), 0u);

    // No leaves the champion be; a level below the reputation is won.
    SmartPtr<CProposeToNPCPopupWndMessageData> no(new CProposeToNPCPopupWndMessageData(champion.Get(), player));
    // The level still equals the reputation, so a Yes here would bring a second refusal window.
    // The count of 1 checked further down shows that No did nothing of the kind.
    no->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_NO);
    CDynastyMember* head = Head();
    // Read before the Yes, which may change it; -1 stands for no spouse. A head already married at
    // the sample start cannot show the wedding, so those checks are left out then.
    const bool single = head != nullptr && head->GetSpouseID() == -1;
    champion->SetLevel(int32_t(reputation) - 1, 0);
    SmartPtr<CProposeToNPCPopupWndMessageData> yes(new CProposeToNPCPopupWndMessageData(champion.Get(), player));
    yes->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    // The counts run on through the whole test: this 1 is still the first refusal, and the
    // accepted proposal added none.
    EXPECT_EQ(m_Presentation.Count("ShowPlayerMessageWindow"), 1u);
    if (single) {
        EXPECT_NE(head->GetSpouseID(), -1);
        EXPECT_EQ(m_Presentation.Count("ShowMiniCutScene"), 1u);
    }
}

TEST_F(MarriageMessageBoxesTest, AnOfferedMarriageGivesTheHeadOneSpouseOutsideNetworkGames)
{
    CDynastyMember* head = Head();
    if (head == nullptr || head->GetSpouseID() != -1) {
        GTEST_SKIP() << "the sample start has no single dynasty head";
    }
    SetGameContext(&m_Context);
    SmartPtr<CQuestMarriageProposalData> network(new CQuestMarriageProposalData(Local()));
    m_Context.m_GameType = IGameContext::GAME_NETWORKED;
    network->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(head->GetSpouseID(), -1) << "no marriage in a network game";

    m_Context.m_GameType = IGameContext::GAME_STANDARD;
    SmartPtr<CQuestMarriageProposalData> no(new CQuestMarriageProposalData(Local()));
    no->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_NO);
    EXPECT_EQ(head->GetSpouseID(), -1);
    // Both boxes are made while the head is single, so the second can only learn of the spouse
    // when it is answered.
    SmartPtr<CQuestMarriageProposalData> first(new CQuestMarriageProposalData(Local()));
    SmartPtr<CQuestMarriageProposalData> second(new CQuestMarriageProposalData(Local()));
    EXPECT_EQ(first->GetPicture(), "Gfx\\Medallions\\WeddingRings.png");
    first->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    const int32_t spouse = head->GetSpouseID();
    EXPECT_NE(spouse, -1);
    second->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(head->GetSpouseID(), spouse) << "never a second spouse";
    // Unlike an accepted proposal, this marriage is made without a cut scene.
    EXPECT_EQ(m_Presentation.Count("ShowMiniCutScene"), 0u);
}
} // namespace
