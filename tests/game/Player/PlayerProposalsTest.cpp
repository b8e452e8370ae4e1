/*
 * Checks which text a character's refusal shows to the local player and that the bracketed tags in
 * it are replaced by the unit's level and the player's reputation. SetUp registers the two texts,
 * the test calls ShowProposalRejected for units of different service, and a recording presentation
 * catches the window call for comparison. The text manager is made after the world and destroyed
 * before it.
 */
#include "game/Player/Player.h"

#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Objects/Unit.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
// The local player 0 and the two answers a character may give, each
// showing its tags.
class PlayerProposalsTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        m_World->LocalPlayerIndex = 0;
        CFlavorTextManager* manager = CreateFlavorTextManager();
        for (const auto& [name, text] : {std::pair{"RejectedProposal", "No: [LEVEL] over [REPUTATION]"},
                                         std::pair{"RejectedProposal_JustMet", "We just met: [LEVEL]"}}) {
            CFlavorText* flavor = manager->NewFlavorText(name);
            flavor->SetField("Topic", name);
            flavor->SetField("Text", text);
            // Gives back the reference that NewFlavorText handed out; the manager keeps the text
            // for the test.
            flavor->Release();
        }
    }

    void TearDown() override
    {
        DestroyFlavorTextManager();
        WorldTest::TearDown();
    }
};
} // namespace

TEST_F(PlayerProposalsTest, ACharacterJustMetAnswersKindlyAndTheTagsAreFilled)
{
    CPlayer* player = m_World->GetPlayer(0);
    char reputation[32];
    // Formatted from the player's own figure, so the expected text holds whatever reputation a new
    // player starts with.
    std::snprintf(reputation, sizeof(reputation), "%.1f", double(player->GetProposalReputation()));
    const struct
    {
        int32_t serviceTurns;
        std::string text;
    } cases[] = {
        {0, "We just met: 3.0"},
        {3, "We just met: 3.0"},
        {4, std::string("No: 3.0 over ") + reputation},
    };
    // Three turns of service still count as just met, four do not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serviceTurns);
        CScopedRecordingPresentation presentation;
        SmartPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
        unit->SetKeepAlive(0);
        unit->SetObjectID(5);
        unit->SetLevel(3, 0);
        unit->SetServiceTurns(c.serviceTurns);
        player->ShowProposalRejected(unit.Get());
        ASSERT_EQ(presentation.m_Presentation.m_Calls.size(), 1u);
        EXPECT_EQ(presentation.m_Presentation.m_Calls[0], "ShowPlayerMessageWindow 0|" + c.text + "|5");
    }
    // Without a unit there is nobody to answer, so no window may open.
    CScopedRecordingPresentation presentation;
    player->ShowProposalRejected(nullptr);
    EXPECT_TRUE(presentation.m_Presentation.m_Calls.empty());
}
