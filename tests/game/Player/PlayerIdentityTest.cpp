/*
 * Pins down what a player answers about its faction, names, colours and build permissions, both
 * with a faction set and with none. Most tests use a player on the stack and a faction built from
 * tag and text pairs. The relation colours need a world, so a second fixture makes one with three
 * players and a local player index. The code under test reads process-wide state: the player
 * queries, the game context, the running flag and the preferences table. Each fixture therefore
 * puts back in TearDown what its tests install, or the next test would start from it.
 */
#include "game/Player/Player.h"

#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Shell/GameContext.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "tests/game/Player/PlayerTestDoubles.h"
#include "tests/game/World/GameEndTestDoubles.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>
#include <string>

namespace
{
// Building a std::string from a null pointer is undefined, and the tables must tell a null answer
// from an empty one, so null becomes the visible text "(null)".
std::string Text(const char* text)
{
    return text != nullptr ? text : "(null)";
}

// A faction made as the XML reader makes one.
SmartPtr<CFactionConfig> MakeFaction(const std::vector<std::pair<const char*, const char*>>& fields)
{
    SmartPtr<CFactionConfig> faction(new CFactionConfig());
    faction->SetKeepAlive(0);
    faction->SetInternalName("Faction_Test", 0);
    // Fields are applied in the order listed, and that order matters: a colour tag can overwrite
    // one set before it.
    for (const auto& [tag, text] : fields) {
        faction->SetField(tag, text);
    }
    return faction;
}

// A networked game, as its game context tells the players.
class CNetworkedContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_NETWORKED; }
};

// The player queries installed for one test.
class PlayerIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override { SetGameObjectPlayerQueries(&m_Queries); }
    // The installed queries and the networked context are members of the fixture, so the global
    // pointers to them must be cleared before the fixture is destroyed. The running flag is
    // cleared too, so a later test does not start with a game in progress.
    void TearDown() override
    {
        GetShellGameContext().SetWorldRunning(0);
        SetGameContext(nullptr);
        SetGameObjectPlayerQueries(nullptr);
    }

    CPlayerTestQueries m_Queries;
    CNetworkedContext m_Networked;
};
} // namespace

// One table of queries is run twice, on a player that never had a faction and on one whose faction
// was set and then cleared. Both runs must give the same answers.
TEST_F(PlayerIdentityTest, WithoutAFactionEveryQueryGivesItsEmptyAnswer)
{
    CPlayer player;
    struct SCase
    {
        const char* query;
        // Every answer is turned into text so that queries returning strings, numbers, pointers
        // and out-parameters fit one table. Pointer and FLT_MAX checks become "1" when the
        // comparison holds. An unset colour prints as 4294967295, which is 0xFFFFFFFF read as
        // unsigned, while a signed -1 prints as "-1".
        std::function<std::string(const CPlayer&)> answer;
        std::string expected;
    };
    const std::vector<SCase> cases = {
        {"internal name", [](const CPlayer& p) { return Text(p.GetFactionInternalName()); }, ""},
        {"display name", [](const CPlayer& p) { return Text(p.GetFactionDisplayName()); }, ""},
        {"short name", [](const CPlayer& p) { return p.GetFactionShortName(); }, ""},
        {"description", [](const CPlayer& p) { return Text(p.GetFactionDescription()); }, ""},
        {"music theme", [](const CPlayer& p) { return Text(p.GetMusicTheme()); }, ""},
        {"logo of the faction", [](const CPlayer& p) { return Text(p.GetFactionLogoName()); }, ""},
        {"own logo", [](const CPlayer& p) { return Text(p.GetLogoName()); }, "(null)"},
        {"race", [](const CPlayer& p) { return Text(p.GetRaceInternalName()); }, "(null)"},
        {"building style", [](const CPlayer& p) { return Text(p.GetBuildingStyle()); }, "(null)"},
        {"trader", [](const CPlayer& p) { return Text(p.GetTraderUnitType()); }, "(null)"},
        {"kind", [](const CPlayer& p) { return std::to_string(p.GetFactionKind()); }, "-1"},
        {"allegiance", [](const CPlayer& p) { return std::to_string(p.GetAllegiance()); }, "-1"},
        {"terrain type", [](const CPlayer& p) { return std::to_string(p.GetEnvironmentTerrainType()); }, "-1"},
        {"major", [](const CPlayer& p) { return std::to_string(p.IsMajorFaction()); }, "0"},
        {"kingdom", [](const CPlayer& p) { return std::to_string(p.IsKingdom()); }, "0"},
        {"faction colour", [](const CPlayer& p) { return std::to_string(p.GetFactionColor()); }, "0"},
        {"skin colour", [](const CPlayer& p) { return std::to_string(p.GetUnitSkinColor()); }, "4294967295"},
        {"roof colour", [](const CPlayer& p) { return std::to_string(p.GetBuildingRoofColor()); }, "4294967295"},
        {"display colour", [](const CPlayer& p) { return std::to_string(p.GetDisplayColor(0)); }, "4294967295"},
        {"cloth map colour", [](const CPlayer& p) { return std::to_string(p.GetClothMapDisplayColor(0)); },
         "4294967295"},
        {"city hub",
         [](const CPlayer& p) {
             std::string hub;
             p.GetCityHubTypeName(hub);
             return hub;
         },
         "CityHub1"},
        {"sovereign", [](const CPlayer& p) { return Text(p.GetSovereignName()); }, ""},
        {"pronoun", [](const CPlayer& p) { return Text(p.GetSovereignPossessive()); }, "(null)"},
        {"tech cost", [](const CPlayer& p) { return std::to_string(p.GetTechTotalCostWithPrereqs("T") == FLT_MAX); },
         "1"},
        {"tech category", [](const CPlayer& p) { return std::to_string(p.FindTechCategoryIndex("C")); }, "-1"},
        {"category", [](const CPlayer& p) { return std::to_string(p.GetTechCategory(0) == nullptr); }, "1"},
        {"knowledge", [](const CPlayer& p) { return std::to_string(p.GetKnowledgeForCategory(nullptr)); },
         "0.000000"},
        {"quest", [](const CPlayer& p) { return std::to_string(p.FindQuest(1) == nullptr); }, "1"},
        {"marriage candidates", [](const CPlayer& p) { return std::to_string(p.CountMarriageCandidates()); }, "0"},
        {"head married", [](const CPlayer& p) { return std::to_string(p.IsDynastyHeadMarried()); }, "0"},
        {"spouse killed", [](const CPlayer& p) { return std::to_string(p.WasHeadSpouseKilledBy(1)); }, "0"},
        {"spouse unit", [](const CPlayer& p) { return std::to_string(p.IsHeadSpouseUnit(nullptr)); }, "0"},
        {"home tile",
         [](const CPlayer& p) {
             // Both start at 0, not -1, so the expected "-1,-1" proves that the call wrote the two
             // values itself.
             int32_t x = 0;
             int32_t y = 0;
             p.GetHomeTile(x, y);
             return std::to_string(x) + "," + std::to_string(y);
         },
         "-1,-1"},
    };
    for (const SCase& entry : cases) {
        EXPECT_EQ(entry.answer(player), entry.expected) << entry.query;
    }
    // A faction that is let go again leaves the same answers.
    SmartPtr<CFactionConfig> faction = MakeFaction({{"DisplayName", "The Crown"}, {"FactionColor", "1, 2, 3"}});
    // The display name and colour differ from the empty answers, so a value left behind by the
    // cleared faction would show: "The Crown" instead of "", or a non-zero faction colour instead
    // of 0.
    player.SetFaction(faction.Get(), 0);
    player.SetFaction(nullptr, 0);
    for (const SCase& entry : cases) {
        EXPECT_EQ(entry.answer(player), entry.expected) << entry.query << " after the faction went";
    }
}

TEST_F(PlayerIdentityTest, FactionAnswersColoursAndNames)
{
    SmartPtr<CFactionConfig> faction = MakeFaction({
        {"DisplayName", "The Crown"},
        {"FactionType", "Minor"},
        {"FactionAllegiance", "Empire"},
        {"CapitalHubType", "Hub_Capital"},
        {"NewCityHubType", "Hub_Town"},
        {"ZoneOfControlColor", "9, 9, 9"},   // before the faction colour: overwritten by it
        {"FactionColor", "40, 96, 200"},
        {"BuildingRoofColor", "1, 2, 3"},    // after it: kept
        {"UnitSkinColor", "224,186"},
        {"MusicTheme", "Theme_Crown"},
    });
    CPlayer player;
    player.SetFaction(faction.Get(), 0);
    EXPECT_STREQ(player.GetFactionDisplayName(), "The Crown");
    EXPECT_EQ(player.IsMinorFaction(), 1);
    EXPECT_EQ(player.GetAllegiance(), 1);
    EXPECT_STREQ(player.GetMusicTheme(), "Theme_Crown");
    // The three decimal values become the red, green and blue bytes under a full alpha byte: 40 is
    // 0x28, 96 is 0x60 and 200 is 0xC8.
    EXPECT_EQ(player.GetFactionColor(), 0xFF2860C8u);
    EXPECT_EQ(player.GetBuildingRoofColor(), 0xFF010203u);
    // Only two values were given: 224 is 0xE0, 186 is 0xBA, and the blue byte is left at 0.
    EXPECT_EQ(player.GetUnitSkinColor(), 0xFFE0BA00u) << "a missing value reads 0";
    // The display colour is the faction colour and not 9, 9, 9, because the later FactionColor
    // field replaced the zone-of-control colour.
    EXPECT_EQ(player.GetDisplayColor(0), 0xFF2860C8u);
    // The cloth map follows the zone-of-control colour while unset; the
    // multiplayer colours come first.
    EXPECT_EQ(player.GetClothMapDisplayColor(0), 0xFF2860C8u);
    // The setter takes a signed value, so the cast carries the same 32 bits through and the getter
    // gives them back unsigned.
    player.SetZoneOfControlColor(int32_t(0xFF112233u));
    EXPECT_EQ(player.GetDisplayColor(0), 0xFF112233u);

    std::string hub;
    // The player has been given no city here, and the answer is the capital's hub type, not
    // Hub_Town.
    player.GetCityHubTypeName(hub);
    EXPECT_EQ(hub, "Hub_Capital");

    // In a multiplayer game in progress the player's own name shows.
    player.SetName("Ann");
    // Setting a name changes nothing by itself; it shows once the networked context is installed
    // and the world is marked as running.
    EXPECT_STREQ(player.GetFactionDisplayName(), "The Crown");
    SetGameContext(&m_Networked);
    GetShellGameContext().SetWorldRunning(1);
    EXPECT_STREQ(player.GetFactionDisplayName(), "Ann");
    EXPECT_EQ(player.GetFactionShortName(), "Ann");
    // An empty name is not shown even in a networked game; the faction's name comes back.
    player.SetName("");
    EXPECT_STREQ(player.GetFactionDisplayName(), "The Crown");
}

namespace
{
// The program's world with three players, the first the local one; the
// preferences table is the test's to set.
class PlayerDisplayColorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        for (int32_t index = 0; index < 3; ++index) {
            CPlayer* player = new CPlayer();
            // The index matches the order of adding, so GetPlayer(1) is the player that the
            // relation calls below know as 1.
            player->SetPlayerIndex(index);
            m_World->AddPlayer(player);
        }
        m_World->LocalPlayerIndex = 0;
    }
    void TearDown() override
    {
        SetPrefsOptionTable(nullptr);
        DestroyWorldObject();
    }

    // Installs a fresh table holding just this option and hands over its ownership, so it can be
    // called again in the same test to flip the setting.
    void SetSmartColors(int32_t on)
    {
        auto table = std::make_unique<CPrefsOptionTable>(7);
        table->RegisterBoolOption("Display", "SmartPlayerColors", 6, on);
        SetPrefsOptionTable(std::move(table));
    }

    // True when alpha is full and each channel lies in the ten values from its base up. With a
    // blue base of 187, 187 to 196 pass and 197 fails.
    static bool InBand(uint32_t color, uint32_t red, uint32_t green, uint32_t blue)
    {
        const uint32_t r = (color >> 16) & 0xFFu;
        const uint32_t g = (color >> 8) & 0xFFu;
        const uint32_t b = color & 0xFFu;
        return (color >> 24) == 0xFFu && r >= red && r < red + 10 && g >= green && g < green + 10 && b >= blue &&
               b < blue + 10;
    }

    CWorld* m_World = nullptr;
};
} // namespace

TEST_F(PlayerDisplayColorTest, RelationColoursFallInTheirBandsAndNeverMoveTheGameSequence)
{
    CPlayer* local = m_World->GetPlayer(0);
    CPlayer* other = m_World->GetPlayer(1);
    // This stored colour lies outside both bands checked below (its red is 16), so a stored colour
    // cannot pass for a relation colour.
    other->SetZoneOfControlColor(int32_t(0xFF102030u));
    local->MeetPlayer(1, 1, 0);   // neutral

    // Notes the first number after seed 77, then seeds again. If the colour calls below draw
    // nothing from this generator, the next draw after them is that same number.
    platform::CrtSrand(77);
    const int expectedNext = platform::CrtRand();
    platform::CrtSrand(77);

    bool varied = false;
    // No option table has been installed yet, and the relation colours are expected all the same.
    uint32_t first = local->GetDisplayColor(1);
    for (int32_t call = 0; call < 40; ++call) {
        const uint32_t own = local->GetDisplayColor(1);
        EXPECT_TRUE(InBand(own, 61, 79, 187)) << std::hex << own;
        varied = varied || own != first;
        EXPECT_TRUE(InBand(other->GetDisplayColor(1), 244, 230, 78)) << "neutral is yellow";
        // Player 2 never met the local player, yet gets the neutral band, here through the cloth
        // map query.
        EXPECT_TRUE(InBand(m_World->GetPlayer(2)->GetClothMapDisplayColor(1), 244, 230, 78)) << "unmet too";
    }
    EXPECT_TRUE(varied) << "each call draws its noise anew";
    // This check takes a draw itself, so it must come after all the colour calls it covers.
    EXPECT_EQ(platform::CrtRand(), expectedNext) << "the colours drew from the game's generator";

    // Without relations, or with the option off, the stored colour stands.
    EXPECT_EQ(other->GetDisplayColor(0), 0xFF102030u);
    SetSmartColors(0);
    EXPECT_EQ(other->GetDisplayColor(1), 0xFF102030u);
    SetSmartColors(1);
    EXPECT_TRUE(InBand(other->GetDisplayColor(1), 244, 230, 78));
    // No local player: no relation colours.
    m_World->LocalPlayerIndex = -1;
    // The option is still on at this point, so the missing local player alone brings the stored
    // colour back.
    EXPECT_EQ(other->GetDisplayColor(1), 0xFF102030u);
}

TEST_F(PlayerIdentityTest, BuildPermissionsWithoutUnlocks)
{
    SmartPtr<CFactionConfig> faction = MakeFaction({});
    faction->SetAbilityValue("A_MaxArmySize", 3.9f);
    CPlayer player;
    player.SetFaction(faction.Get(), 0);
    EXPECT_EQ(player.GetMaxArmySize(), 3) << "truncated";
    EXPECT_EQ(player.IsCityActionAvailable(5), 1) << "needs no unlock";
    EXPECT_EQ(player.IsCityActionAvailable(3), 0) << "rushing production needs its unlock";
    EXPECT_EQ(player.IsCityActionAvailable(9), 0) << "razing needs its unlock";
    EXPECT_EQ(player.IsUnitActionUnlocked(1), 0);
    // A null definition is answered with a refusal.
    EXPECT_EQ(player.CanBuildAnotherOf(nullptr), 0);
    EXPECT_EQ(player.GetUnitTypeAllowanceLeft("Unit_Golem"), 0);
    EXPECT_EQ(player.HasUnitAttackImmunity("Unit_Golem"), 0);

    // A design is held once, with one reference, until it is removed.
    SmartPtr<CGenericDataDef> design(new CGenericDataDef());
    design->SetKeepAlive(0);
    // The count is read after the local pointer took its own reference, so the checks below
    // measure just what the player adds.
    const int32_t references = design->GetRefCount();
    player.AddUnitDesign(design.Get());
    // Adding the same design again must take no second reference; otherwise the count would be two
    // higher and the single removal below would leave one behind.
    player.AddUnitDesign(design.Get());
    EXPECT_EQ(player.HasUnitDesign(design.Get()), 1);
    EXPECT_EQ(design->GetRefCount(), references + 1);
    player.RemoveUnitDesign(design.Get());
    EXPECT_EQ(player.HasUnitDesign(design.Get()), 0);
    EXPECT_EQ(design->GetRefCount(), references);
}
