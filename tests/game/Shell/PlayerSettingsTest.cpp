/*
 * Checks that the player settings tag creates the right class, that fields are set by name, and
 * that a saved record reads back with its start tile. The settings are filled through SetField,
 * saved to bytes and loaded into a fresh object; the same bytes, cut short, then test the failure
 * path.
 */
#include "game/Shell/PlayerSettings.h"

#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class PlayerSettingsTest : public CDefinitionsTest
{
};
} // namespace

TEST_F(PlayerSettingsTest, TheTagMakesTheClassAndTheRecordKeepsTheStartTile)
{
    SmartPtr<CDataDefObject> made;
    made.Attach(CreateUnlistedDataDef(CPlayerSettings::TAG, "AI_1"));
    auto* settings = dynamic_cast<CPlayerSettings*>(made.Get());
    ASSERT_NE(settings, nullptr) << "no longer a generic definition";
    EXPECT_EQ(settings->SetField("sovereign", "Sovereign_Ash"), 1);
    EXPECT_EQ(settings->SetField("Faction", "Faction_Vale"), 1);
    // A field name the class does not know is refused with 0.
    EXPECT_EQ(settings->SetField("Colour", "red"), 0);
    EXPECT_EQ(settings->GetTeam(), 0) << "no TeamID given";
    EXPECT_EQ(settings->GetPlayerID(), -1) << "no PlayerID given";
    // The hash follows from the name set above; it is not a field of its own.
    EXPECT_EQ(settings->GetSovereignHash(), HashDefName("Sovereign_Ash"));

    settings->SetStartTile(4, 9);
    CPlayerSettings read;
    const std::vector<uint8_t> bytes = SaveToBytes(*settings, TEST_ARCHIVE_VERSION);
    ASSERT_EQ(LoadFromBytes(read, bytes), 1);
    EXPECT_EQ(read.GetSovereign(), "Sovereign_Ash");
    EXPECT_EQ(read.GetStartTileX(), 4);
    EXPECT_EQ(read.GetStartTileY(), 9);

    // A record cut inside its numbers fails and leaves the cleared values.
    CPlayerSettings cut;
    // Without its last six bytes the load answers 0, and the tile reads -1 instead of the saved 4.
    EXPECT_EQ(LoadFromBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 6)), 0);
    EXPECT_EQ(cut.GetStartTileX(), -1);
}
