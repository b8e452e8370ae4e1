/*
 * Checks the two message records through their own getters: a game entry keeps its password text
 * by the flag passed with it, and a saved-game record survives a save and a load. The record goes
 * through SaveToBytes and LoadFromBytes, where 1 means the bytes were taken and 0 that they were
 * refused.
 */
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MPSaveGameMsgData.h"

#include <gtest/gtest.h>

#include "tests/engine/Core/ArchiveBytes.h"

TEST(MsgData, PasswordTextIsKeptOnlyWithTheFlag)
{
    CAvailableGameMsgData game;
    game.SetPassword(0, "secret");
    EXPECT_EQ(game.GetPasswordFlag(), 0);
    EXPECT_EQ(game.GetPassword(), "");
    game.SetPassword(1, "secret");
    // A flag of 0 ignores the new text but does not wipe the old one, so "secret" stays readable
    // while the flag falls back to 0.
    game.SetPassword(0, "other");
    EXPECT_EQ(game.GetPasswordFlag(), 0);
    EXPECT_EQ(game.GetPassword(), "secret");
}

TEST(MsgData, SavedGameRecordRoundTripsWithAndWithoutPlayers)
{
    CMPSaveGameMsgData empty;
    const std::vector<uint8_t> emptyBytes = SaveToBytes(empty, TEST_ARCHIVE_VERSION);
    CMPSaveGameMsgData emptyLoaded;
    // The player added beforehand shows that a load replaces the lists: a stored count of 0 must
    // remove id 5 as well.
    emptyLoaded.AddPlayer(5, "<Player/>");
    ASSERT_EQ(LoadFromBytes(emptyLoaded, emptyBytes), 1);
    EXPECT_TRUE(emptyLoaded.GetPlayerIDs().empty());
    EXPECT_TRUE(emptyLoaded.GetPlayerData().empty());

    CMPSaveGameMsgData saved;
    saved.SetTitleText("Vale, turn 12");
    saved.SetSaveFileSource("save-31");
    saved.SetSavedGameID(31);
    saved.SetSaveFileLength(4096);
    saved.AddPlayer(7001, "<Player Name=\"Aldis\"/>");
    saved.AddPlayer(7002, nullptr);   // neither id nor text
    // An empty text is still a text, unlike null, so 7003 is kept and ids and texts stay paired by
    // position.
    saved.AddPlayer(7003, "");
    ASSERT_EQ(saved.GetPlayerIDs().size(), 2u);
    ASSERT_EQ(saved.GetPlayerData().size(), 2u);

    const std::vector<uint8_t> bytes = SaveToBytes(saved, TEST_ARCHIVE_VERSION);
    // The empty record ends with the count 0: four bytes shorter than one
    // pair would need.
    EXPECT_LT(emptyBytes.size(), bytes.size());
    CMPSaveGameMsgData loaded;
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    EXPECT_EQ(loaded.GetTitleText(), "Vale, turn 12");
    EXPECT_EQ(loaded.GetSaveFileSource(), "save-31");
    EXPECT_EQ(loaded.GetSavedGameID(), 31u);
    EXPECT_EQ(loaded.GetSaveFileLength(), 4096);
    EXPECT_EQ(loaded.GetPlayerIDs(), (std::vector<uint32_t>{7001, 7003}));
    EXPECT_EQ(loaded.GetPlayerData(), (std::vector<std::string>{"<Player Name=\"Aldis\"/>", ""}));

    // A record cut inside its player pairs is refused with no players.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 6);
    CMPSaveGameMsgData refused;
    EXPECT_EQ(LoadFromBytes(refused, cut), 0);
    EXPECT_TRUE(refused.GetPlayerIDs().empty());
}
