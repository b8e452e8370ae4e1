#include "game/Screens/NetworkPlayMessageBoxes.h"

#include "engine/Core/SmartPtr.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

// The disconnected player's name is an argument of the table's format: a
// name with a percent sign stays as typed, and a missing one leaves a blank.
TEST(NetworkPlayMessageBoxes, TheDisconnectNoticeNamesThePlayerAsTyped)
{
    CTestTextTables texts("[TABLEALIAS PlayerDisconnectedMessageBox]\n[Title] Player Disconnected\n"
                          "[Message] %s has left the game.\n[TABLEEND]\n");
    struct SCase
    {
        const char* name;
        const char* player;
        const char* message;
    };
    const SCase cases[] = {
        {"a name", "Bo", "Bo has left the game."},
        {"a percent sign", "100%s", "100%s has left the game."},
        {"no name", nullptr, " has left the game."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CPlayerDisconnected> box(new CPlayerDisconnected(c.player));
        EXPECT_EQ(box->GetTitle(), "Player Disconnected");
        EXPECT_EQ(box->GetMessageText(), c.message);
        EXPECT_EQ(box->GetStyle(), MESSAGE_BOX_STYLE_OK);
    }
}
