#include "game/Screens/TurnLimitEndOfGameMessageData.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/StringTableManager.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The install's texts of the box and a world to answer for.
class TurnLimitEndOfGameMessageDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetStringTableManager().LoadFile(
            (std::string(GetTestDataDir()) + "/Data/English/TurnLimitEndOfGameMessageBox.str").c_str());
        CreateWorldObject();
    }
    void TearDown() override { DestroyWorldObject(); }

    static std::string Text(const char* key)
    {
        return GetStringTableManager().GetString(CTurnLimitEndOfGameMessageData::TEXT_TABLE, key, 0, 0);
    }
};
} // namespace

TEST_F(TurnLimitEndOfGameMessageDataTest, TheBoxAsksWithItsOwnTwoButtons)
{
    CTestLog log;
    SmartPtr<CTurnLimitEndOfGameMessageData> box(new CTurnLimitEndOfGameMessageData());
    EXPECT_EQ(box->GetTitle(), Text("Title"));
    EXPECT_EQ(box->GetMessageText(), Text("Message"));
    EXPECT_EQ(box->GetStyle(), MESSAGE_BOX_STYLE_TWO_CUSTOM);
    EXPECT_EQ(box->GetButton1Text(), Text("NoButton"));
    EXPECT_EQ(box->GetButton2Text(), Text("YesButton"));
    EXPECT_EQ(box->GetPicture(), "Tech_Administration.png");
    // Automatic turns play on: nobody is there to see the game end.
    EXPECT_EQ(box->GetAutoTurnResult(), MESSAGE_BOX_RESULT_CUSTOM1);
    EXPECT_EQ(log.Count("String Not Found"), 0u) << log.Read();
}

// The first button (Esc) plays on with every victory condition off and the
// turns ending again; the second (Enter) ends the game; nothing else acts.
TEST_F(TurnLimitEndOfGameMessageDataTest, PlayOnOrEndTheGame)
{
    CWorld* world = GetWorld();
    SmartPtr<CTurnLimitEndOfGameMessageData> box(new CTurnLimitEndOfGameMessageData());
    world->EndTurnState = 1;
    for (const int32_t other : {MESSAGE_BOX_RESULT_OK, MESSAGE_BOX_RESULT_YES, MESSAGE_BOX_RESULT_NO,
                                MESSAGE_BOX_RESULT_CANCEL, MESSAGE_BOX_RESULT_CUSTOM3}) {
        box->OnMessageBoxResult(nullptr, 0, other);
    }
    EXPECT_EQ(world->EndTurnState, 1);
    EXPECT_EQ(world->GameEndState.load(), CWorld::OUTCOME_RUNNING);

    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_CUSTOM1);
    EXPECT_EQ(world->EndTurnState, 2);
    EXPECT_EQ(world->GameEndState.load(), CWorld::OUTCOME_RUNNING);

    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_CUSTOM2);
    // No local player is there to be the strongest: the game is lost.
    EXPECT_EQ(world->GameEndState.load(), CWorld::OUTCOME_DEFEAT);
}
