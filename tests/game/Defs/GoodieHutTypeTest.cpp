/*
 * Exercises the goodie hut types from XML to choice: how they are weighted, filed by terrain,
 * limited by game type, split into encounter lists, saved and deleted. Each test builds small huts
 * with HutXml and HutEncounterXml, or reads the sample data, and then asks the lookup and choice
 * functions. The random tests seed CrtRand, so their results repeat from run to run. Types handed
 * out by the Find, Choose and Collect functions carry a reference that the test must give back,
 * through SmartPtr's Attach or through Names.
 */
#include "game/Defs/EncounterDef.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/TreasureDef.h"
#include "game/World/IGameContext.h"
#include "engine/Core/SmartPtr.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
const char* const HUT_TEST_TERRAINS = "<TerrainTypes>"
                                      "<TerrainType InternalName='Grass'><Category>Land</Category></TerrainType>"
                                      "<TerrainType InternalName='Sea'><Category>Water</Category></TerrainType>"
                                      "</TerrainTypes>";

// A game type and the campaign's placeable huts, set by hand.
class CHutTestGameContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return gameType; }
    bool IsPlaceableGoodieHut(const char* name) const override { return placeable.count(name) != 0; }

    int32_t gameType = GAME_STANDARD;
    std::set<std::string> placeable;
};

// Gives each test a game context it can change at will. The context is a member of the fixture, so
// the global pointer to it has to be cleared before the fixture goes away.
class GoodieHutTypeTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        SetGameContext(&m_Context);
    }
    void TearDown() override
    {
        SetGameContext(nullptr);
        CDefinitionsTest::TearDown();
    }

    // Terrains are read ahead of the huts, and both are present when loading is finished, so that
    // the terrain names in the huts have something to match. Tests that need other definitions or
    // a second reading call ReadXml themselves.
    static void Load(const std::string& huts)
    {
        ReadXml(HUT_TEST_TERRAINS);
        ReadXml("<GoodieHutTypes>" + huts + "</GoodieHutTypes>");
        FinishLoadingAllDefinitions();
    }

    // Attach takes over the reference that FindGoodieHutType returns without adding another. The
    // test that counts leaked holders depends on this: one SmartPtr must count as one holder.
    static SmartPtr<CGoodieHutType> Hut(const char* name)
    {
        SmartPtr<CGoodieHutType> hut;
        hut.Attach(FindGoodieHutType(name));
        return hut;
    }

    // The internal names of the types collected, in order; the references
    // are released.
    static std::string Names(std::vector<CGoodieHutType*>& types)
    {
        std::string names;
        for (CGoodieHutType* type : types) {
            names += std::string(names.empty() ? "" : " ") + type->GetInternalName();
            type->Release();
        }
        types.clear();
        return names;
    }

    CHutTestGameContext m_Context;
};

std::string HutXml(const char* name, const std::string& fields)
{
    return std::string("<GoodieHutType InternalName='") + name + "'>" + fields + "</GoodieHutType>";
}

// The single unit carries an allegiance and a spawn rating in each encounter, but they matter to
// the hut's champion queries when unitClass is "NPCChamp". The tests rely on Empire answering to
// allegiance 1 and on the rating being 2.
std::string HutEncounterXml(const char* name, const std::string& fields, const char* unitClass = "Unit")
{
    return std::string("<Encounter InternalName='") + name + "'>" + fields +
           "<UnitInstance><UnitType>Wolf</UnitType><UnitSubclassType>" + unitClass +
           "</UnitSubclassType><RandomNPCAllegiance>Empire</RandomNPCAllegiance>"
           "<RandomNPCSpawnRating>2</RandomNPCSpawnRating></UnitInstance></Encounter>";
}
} // namespace

// The rolls are redrawn here from the same seed: B (SpawnRating 3, Rarity
// 10, asked for rating 3, so weight 20) wins exactly when its roll beats A's.
TEST_F(GoodieHutTypeTest, SpawnRatingHalvesOrDoublesTheRarityWeight)
{
    // With a rarity of 10, a type rated the same as the request weighs 10 * 2 = 20 and a lower
    // rated one 10 / 2 = 5. A higher rating or a rating of -1 drops out of the draw. A request of
    // -1 ignores ratings and leaves the plain 10.
    struct SCase
    {
        const char* name;
        const char* spawnRatingA;
        int32_t requested;
        int32_t weightA;   // 0: A does not take part
        int32_t weightB;
    };
    const SCase cases[] = {
        {"same rating doubles", "3", 3, 20, 20},
        {"lower rating halves", "2", 3, 5, 20},
        {"higher rating is left out", "4", 3, 0, 20},
        {"no rating is left out", "-1", 3, 0, 20},
        {"any rating takes the rarity", "2", -1, 10, 10},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the huts of the previous case would still be loaded and A would keep
        // company with its older self.
        ResetDefinitions();
        Load(HutXml("A", std::string("<Rarity>10</Rarity><SpawnRating>") + c.spawnRatingA + "</SpawnRating>") +
             HutXml("B", "<Rarity>10</Rarity><SpawnRating>3</SpawnRating>"));
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            platform::CrtSrand(seed);
            // The order of the draws matters: A was loaded first and rolls first. A type that is
            // left out draws no number, so B then gets the first one, and the -1 lets any roll of
            // B win.
            const int32_t rollA = c.weightA != 0 ? platform::CrtRand() % c.weightA : -1;
            const int32_t rollB = platform::CrtRand() % c.weightB;
            // Seeding again makes the choice see the same numbers as the two rolls above.
            platform::CrtSrand(seed);
            SmartPtr<CGoodieHutType> chosen;
            chosen.Attach(ChooseGoodieHutType(c.requested, -1, CGoodieHutType::KIND_ANY));
            ASSERT_TRUE(chosen);
            // A tie stays with the earlier type: with rolls of 4 and 4 the choice is A, and B
            // needs at least 5.
            EXPECT_STREQ(chosen->GetInternalName(), rollB > rollA ? "B" : "A") << "seed " << seed;
        }
    }
}

TEST_F(GoodieHutTypeTest, TypesAreFiledByPreferredTerrainAndUnrestrictedOnesEverywhere)
{
    Load(HutXml("OnGrass", "<PreferredTerrain>Grass</PreferredTerrain>") +
         HutXml("NotAtSea", "<BarredTerrain>Sea</BarredTerrain>") + HutXml("Anywhere", "<Rarity>50</Rarity>") +
         HutXml("AtSea", "<PreferredTerrain>Sea</PreferredTerrain>"));
    const int32_t grass = FindTerrainTypePosition("Grass");
    const int32_t sea = FindTerrainTypePosition("Sea");
    std::vector<CGoodieHutType*> found;
    EXPECT_EQ(CollectGoodieHutTypesForTerrain(grass, found, CGoodieHutType::KIND_ANY), 2);
    EXPECT_EQ(Names(found), "OnGrass Anywhere");
    EXPECT_EQ(CollectGoodieHutTypesForTerrain(sea, found, CGoodieHutType::KIND_ANY), 2);
    // Types that prefer the terrain come before the unrestricted ones, whatever the loading order:
    // Anywhere was loaded before AtSea but is listed after it.
    EXPECT_EQ(Names(found), "AtSea Anywhere");
    // Here -1 is no terrain and collects nothing, whereas the same -1 passed to
    // ChooseGoodieHutType below means the whole list.
    EXPECT_EQ(CollectGoodieHutTypesForTerrain(-1, found, CGoodieHutType::KIND_ANY), 0);

    // Only barred terrains: never chosen for a terrain, but in the whole-list
    // choice it takes part.
    std::set<std::string> forGrass;
    std::set<std::string> forAny;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        platform::CrtSrand(seed);
        SmartPtr<CGoodieHutType> onGrass;
        onGrass.Attach(ChooseGoodieHutType(-1, grass, CGoodieHutType::KIND_ANY));
        ASSERT_TRUE(onGrass);
        forGrass.insert(onGrass->GetInternalName());
        SmartPtr<CGoodieHutType> any;
        any.Attach(ChooseGoodieHutType(-1, -1, CGoodieHutType::KIND_ANY));
        forAny.insert(any->GetInternalName());
    }
    // The sets must be equal, so this checks both that no other type is chosen for grass and that
    // each of the two does come up within the 60 seeds.
    EXPECT_EQ(forGrass, (std::set<std::string>{"OnGrass", "Anywhere"}));
    EXPECT_EQ(forAny.count("NotAtSea"), 1u);
}

TEST_F(GoodieHutTypeTest, GameTypeDecidesWhichTypesArePlaceable)
{
    Load(HutXml("Everyday", "<Rarity>50</Rarity>") + HutXml("CampaignOnly", "<CanBePlacedInSandbox>0</CanBePlacedInSandbox>"));
    // CampaignOnly is barred from the sandbox, which counts in the standard game alone. A campaign
    // goes by the names in its context, and a networked game passes over both limits.
    struct SCase
    {
        const char* name;
        int32_t gameType;
        std::set<std::string> placeable;
        const char* collected;
        const char* chosen;   // null: either may be chosen
    };
    const SCase cases[] = {
        {"standard game leaves out the sandbox-barred", IGameContext::GAME_STANDARD, {}, "Everyday", "Everyday"},
        {"campaign takes only its named huts", IGameContext::GAME_CAMPAIGN, {"CampaignOnly"}, "CampaignOnly",
         "CampaignOnly"},
        {"campaign naming none", IGameContext::GAME_CAMPAIGN, {}, "", ""},
        {"networked game takes all", IGameContext::GAME_NETWORKED, {}, "Everyday CampaignOnly", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The context is changed after the huts are loaded, so the game type has to be looked up
        // at each call and not stored with the types.
        m_Context.gameType = c.gameType;
        m_Context.placeable = c.placeable;
        std::vector<CGoodieHutType*> found;
        // Neither hut has an encounter, so both are of kind GUARD_NONE and only the game type can
        // keep one out of the list.
        CollectGoodieHutTypesOfKind(found, CGoodieHutType::GUARD_NONE);
        EXPECT_EQ(Names(found), c.collected);
        SmartPtr<CGoodieHutType> chosen;
        chosen.Attach(ChooseGoodieHutType(-1, -1, CGoodieHutType::KIND_ANY));
        if (c.chosen != nullptr) {
            // A campaign that names no hut gets a null choice, which is compared as an empty name.
            EXPECT_EQ(chosen ? chosen->GetInternalName() : "", std::string(c.chosen));
        }
    }
}

TEST_F(GoodieHutTypeTest, EncountersSplitIntoGuardiansAndSpawnOnClearAndSetTheGuardKind)
{
    // Lair's encounters are divided by SpawnOnClear: Guard and Champ become guardians 0 and 1,
    // while Later goes to a list of its own and is index 0 there. A Liklihood of -1 marks an
    // encounter that is always spawned.
    Load(HutXml("Lair", "<ShowName>0</ShowName>" + HutEncounterXml("Guard", "<Liklihood>-1</Liklihood>") +
                            HutEncounterXml("Later", "<SpawnOnClear>1</SpawnOnClear><Liklihood>5</Liklihood>") +
                            HutEncounterXml("Champ", "<Liklihood>-1</Liklihood>", "NPCChamp")) +
         HutXml("Plain", HutEncounterXml("Wolves", "<Liklihood>3</Liklihood>")) + HutXml("Empty", "<Rarity>50</Rarity>"));
    SmartPtr<CGoodieHutType> lair = Hut("Lair");
    ASSERT_TRUE(lair);
    // The XML gives ShowName as 0, yet this type with a champion answers 1.
    EXPECT_EQ(lair->GetShowName(), 1);
    ASSERT_EQ(lair->GetGuardianEncounterCount(), 2);
    ASSERT_EQ(lair->GetSpawnOnClearEncounterCount(), 1);
    // One champion among the guardians decides the kind for the whole hut, even though Guard is an
    // ordinary encounter. This is why the GUARD_GUARDED list at the end holds Plain but not Lair.
    EXPECT_EQ(lair->GetGuardKind(), CGoodieHutType::GUARD_NPC_CHAMPION);
    EXPECT_TRUE(lair->IsAlwaysSpawnedEncounter(0));
    // Index 2 is past the two guardians and answers false.
    EXPECT_FALSE(lair->IsAlwaysSpawnedEncounter(2));
    // Every guardian is always spawned: none is the weighted choice.
    EXPECT_EQ(lair->ChooseGuardianEncounterIndex(), -1);
    EXPECT_EQ(lair->ChooseSpawnOnClearEncounterIndex(), 0);
    // The arguments are the spawn rating and the allegiance, and both must fit: rating 2 with
    // allegiance 0 is turned down on the next line.
    EXPECT_TRUE(lair->HasNPCChampionEncounter(2, 1));
    EXPECT_FALSE(lair->HasNPCChampionEncounter(2, 0));
    EXPECT_EQ(lair->GetNPCChampionSpawnRating(), 2);
    SmartPtr<CGoodieHutType> forChampion;
    forChampion.Attach(FindGoodieHutTypeForNPCChampion(2, 1));
    EXPECT_EQ(forChampion.Get(), lair.Get());

    EXPECT_EQ(Hut("Plain")->GetGuardKind(), CGoodieHutType::GUARD_GUARDED);
    EXPECT_EQ(Hut("Plain")->ChooseGuardianEncounterIndex(), 0);
    EXPECT_EQ(Hut("Empty")->GetGuardKind(), CGoodieHutType::GUARD_NONE);
    std::vector<CGoodieHutType*> found;
    CollectGoodieHutTypesOfKind(found, CGoodieHutType::GUARD_GUARDED);
    EXPECT_EQ(Names(found), "Plain");
}

TEST_F(GoodieHutTypeTest, TreasureChoiceFollowsTheWeights)
{
    Load(HutXml("Cache", "<Treasure><Liklihood>1</Liklihood></Treasure><Treasure><Liklihood>3</Liklihood></Treasure>") +
         HutXml("Worthless", "<Treasure><Liklihood>0</Liklihood></Treasure>"));
    SmartPtr<CGoodieHutType> cache = Hut("Cache");
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        platform::CrtSrand(seed);
        // The weights 1 and 3 add up to 4, so the roll runs from 1 to 4. A roll of 1 falls within
        // the first weight and picks treasure 0; rolls of 2, 3 and 4 pick treasure 1.
        const int32_t expected = platform::CrtRand() % 4 + 1 <= 1 ? 0 : 1;
        platform::CrtSrand(seed);
        EXPECT_EQ(cache->ChooseTreasureIndex(), expected) << "seed " << seed;
    }
    // A total weight of zero leaves nothing to roll for and answers -1, so callers must check the
    // index before using it.
    EXPECT_EQ(Hut("Worthless")->ChooseTreasureIndex(), -1);
    SmartPtr<CTreasureDef> treasure;
    treasure.Attach(cache->GetTreasure(0));
    ASSERT_TRUE(treasure);
    // The XML names neither an image nor a sound, so these two are the defaults of a treasure.
    EXPECT_EQ(treasure->GetImage(), "GoldPouch.png");
    EXPECT_EQ(treasure->GetSFX(), "GoldCoins_3");
    // An index past the end gives null for a treasure but an empty string for a name, so only the
    // treasure needs a null check.
    EXPECT_EQ(cache->GetTreasure(2), nullptr);
    EXPECT_STREQ(cache->GetName(-1), "");
}

TEST_F(GoodieHutTypeTest, ReadAgainTheTypeHoldsOnlyTheLastElementsChildren)
{
    const std::string hut = HutXml("Ruin", "<Name>Old Ruin</Name><Treasure><Liklihood>5</Liklihood></Treasure>" +
                                               HutEncounterXml("Bats", ""));
    Load(hut);
    // The second reading finds Ruin already there. It must reuse that type and replace its
    // treasure, encounter and name; if it appended instead, each count below would be 2.
    ReadXml("<GoodieHutTypes>" + hut + "</GoodieHutTypes>");
    FinishLoadingAllDefinitions();
    EXPECT_EQ(GetGoodieHutTypeCount(), 1);
    SmartPtr<CGoodieHutType> ruin = Hut("Ruin");
    EXPECT_EQ(ruin->GetTreasureCount(), 1);
    EXPECT_EQ(ruin->GetGuardianEncounterCount(), 1);
    EXPECT_EQ(ruin->GetNameCount(), 1);
}

TEST_F(GoodieHutTypeTest, ImageRoundTripAndLeakedTypeIsReportedOnDeleteAll)
{
    Load(HutXml("Den", "<Name>Den</Name><SpawnRating>2</SpawnRating><HUDDisabled>1</HUDDisabled>"
                       "<UpgradesToGoodieHut>Fort</UpgradesToGoodieHut><Medallions><All>den.png</All></Medallions>"
                       "<Treasure><Title>Pelts</Title></Treasure>" +
                           HutEncounterXml("Wolves", "<Hunter>1</Hunter>")));
    const std::vector<uint8_t> bytes = CaptureAllDefinitions();
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    // The image takes the place of the loaded huts, so the count stays at 1 and Den is not there
    // twice.
    ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);
    ASSERT_EQ(GetGoodieHutTypeCount(), 1);
    SmartPtr<CGoodieHutType> den = Hut("Den");
    ASSERT_TRUE(den);
    EXPECT_EQ(den->GetSpawnRating(), 2);
    EXPECT_EQ(den->IsHUDDisabled(), 1);
    // The upgrade is held as the hash of the name. Fort is never loaded here, and the link still
    // survives the round trip.
    EXPECT_EQ(den->GetUpgradesToGoodieHut(), uint32_t(HashDefName("Fort")));
    EXPECT_STREQ(den->GetMedallionImage(), "den.png");
    // The guard kind is right straight after the image is loaded, with no call to
    // FinishLoadingAllDefinitions in between.
    EXPECT_EQ(den->GetGuardKind(), CGoodieHutType::GUARD_GUARDED);
    SmartPtr<CEncounterDef> wolves;
    wolves.Attach(den->GetGuardianEncounter(0));
    ASSERT_TRUE(wolves);
    EXPECT_EQ(wolves->IsHunter(), 1);
    EXPECT_EQ(wolves->GetUnitInstances().size(), 1u);

    CTestLog log;
    // The variable den still holds its reference, which is the one holder named in the warning.
    // Deleting empties the list and gives up the list's own reference, but the object lives on
    // until den lets go.
    DeleteAllGoodieHutTypes();
    EXPECT_EQ(GetGoodieHutTypeCount(), 0);
    EXPECT_NE(log.Read().find("WARNING: DeleteAllGoodieHutTypes: 'Den' is still held 1 times"), std::string::npos);
    EXPECT_EQ(den->GetSpawnRating(), 2);   // still alive for its holder
}

// Writes a version 86 record by hand, item by item in the order in which Load reads it. The items
// have no labels, so one too many or too few shifts everything after it. Items that came in with
// later versions are left out and must keep their defaults.
TEST_F(GoodieHutTypeTest, OlderRecordKeepsTheDefaultsOfLaterItems)
{
    auto reader = MakeReadableStream(
        [](CSaveArchive& archive) {
            CGoodieHutType base;
            base.SetTagName(CGoodieHutType::TAG);
            base.SetTypeID(CGoodieHutType::TYPE_ID);
            base.SetInternalName("Old_Hut", 1);
            // The calls name the base classes so that only their parts are written; a plain Save
            // would write a whole hut in the current layout.
            base.CDataDefObject::Save(&archive);
            base.CMapObjectPlacementDef::Save(&archive);
            for (int i = 0; i < 9; ++i) {
                archive.WriteString(i == 0 ? "An old hut" : "");
            }
            archive.WriteFloat(0.0f);
            archive.WriteFloat(0.0f);
            for (int32_t number : {0, -1, -1, 80, 4, 0}) {   // ... SpawnRating 4, guard kind
                archive.WriteInt32(number);
            }
            archive.WriteInt32(35);   // treasure drop (61 on); no upgrades before 103
            for (int i = 0; i < 8; ++i) {
                archive.WriteInt32(1);
            }
            archive.WriteInt32(0);   // CanBePlacedInSandbox; no quest HUD before 87
            archive.WriteInt32(0);   // no medallions
            for (int list = 0; list < 7; ++list) {
                archive.WriteInt32(0);
            }
        },
        86);
    CGoodieHutType hut;
    ASSERT_EQ(hut.Load(reader.get()), 1);
    // Nothing may be left over: this shows that Load asked for no more and no less than a version
    // 86 record holds.
    EXPECT_EQ(reader->GetRemaining(), 0u);
    EXPECT_EQ(hut.GetDescription(), "An old hut");
    EXPECT_EQ(hut.GetSpawnRating(), 4);
    EXPECT_EQ(hut.GetLikelihoodOfTreasureDrop(), 35);
    EXPECT_EQ(hut.CanBePlacedInSandbox(), 0);
    EXPECT_EQ(hut.UsesQuestHUD(), 0);
    EXPECT_EQ(hut.IsHUDDisabled(), 0);
    EXPECT_EQ(hut.GetUpgradesToGoodieHut(), 0u);
}

TEST_F(GoodieHutTypeTest, SampleHutsGuardAndPlaceAsAuthored)
{
    ReadXml(ReadDataFile("GoodieHuts.xml"), "GoodieHuts.xml");
    FinishLoadingAllDefinitions();
    // The counts and names in this test follow the sample file, so a change to the data has to be
    // made here too.
    ASSERT_EQ(GetGoodieHutTypeCount(), 9);
    SmartPtr<CGoodieHutType> camp = Hut("GoodieHut_WayfarerCamp");
    ASSERT_TRUE(camp);
    EXPECT_EQ(camp->GetGuardKind(), CGoodieHutType::GUARD_NPC_CHAMPION);
    EXPECT_EQ(camp->GetShowName(), 1);
    // The fixture's context is a standard game, so this says the camp is kept out of that game
    // type and not that it can never appear.
    EXPECT_FALSE(camp->IsAvailableInGame());
    EXPECT_EQ(camp->GetNPCChampionAllegiance(), 0);
    SmartPtr<CGoodieHutType> cave = Hut("GoodieHut_TrollCave");
    EXPECT_EQ(cave->GetGuardianEncounterCount(), 1);
    EXPECT_EQ(cave->GetSpawnOnClearEncounterCount(), 1);
    EXPECT_EQ(Hut("GoodieHut_WolfDen")->GetTreasureCount(), 2);
    // The huts the sample map places by name.
    SmartPtr<CGoodieHutType> ruins = Hut("GoodieHut_Ruins");
    ASSERT_TRUE(ruins);
    EXPECT_EQ(ruins->IsRepeatable(), 1);
    EXPECT_EQ(ruins->GetGuardKind(), CGoodieHutType::GUARD_NONE);
    EXPECT_EQ(ruins->GetTreasureCount(), 2);
    EXPECT_EQ(ruins->GetSpawnOnClearEncounterCount(), 1);
    SmartPtr<CGoodieHutType> den = Hut("Lair_WolfDen");
    ASSERT_TRUE(den);
    EXPECT_EQ(den->GetGuardKind(), CGoodieHutType::GUARD_GUARDED);
    EXPECT_EQ(den->GetGuardianEncounterCount(), 2);
    EXPECT_TRUE(den->IsAlwaysSpawnedEncounter(0));
    EXPECT_EQ(den->GetSpawnOnClearEncounterCount(), 1);
    // The upgrade target is compared by hash, so renaming the ruins in the data without changing
    // the den would break the link and fail here.
    EXPECT_EQ(den->GetUpgradesToGoodieHut(), uint32_t(ruins->GetNameHash()));
    EXPECT_EQ(den->GetUpgradesToGoodieHutInTurns(), 60);
    // The campaign's lair of hunters, never placed in a standard game.
    SmartPtr<CGoodieHutType> hollow = Hut("Lair_StalkersHollow");
    ASSERT_TRUE(hollow);
    EXPECT_EQ(hollow->GetGuardKind(), CGoodieHutType::GUARD_GUARDED);
    EXPECT_FALSE(hollow->IsAvailableInGame());
    ASSERT_EQ(hollow->GetGuardianEncounterCount(), 1);
    SmartPtr<CEncounterDef> stalkers;
    stalkers.Attach(hollow->GetGuardianEncounter(0));
    ASSERT_TRUE(stalkers);
    EXPECT_EQ(stalkers->IsHunter(), 1);
    EXPECT_EQ(stalkers->WillRespawn(), 0) << "spawned whatever the first draw";
    SmartPtr<CGoodieHutType> wanderers = Hut("NPCCamp_Wanderers");
    ASSERT_TRUE(wanderers);
    EXPECT_EQ(wanderers->GetGuardKind(), CGoodieHutType::GUARD_NPC_CHAMPION);
    // The library a computer player's head start places near its sovereign.
    SmartPtr<CGoodieHutType> library = Hut("Treasure_LostLibrary");
    ASSERT_TRUE(library);
    EXPECT_EQ(library->GetTreasureCount(), 1);
    EXPECT_EQ(library->GetSpawnOnClearEncounterCount(), 1);
}

TEST_F(GoodieHutTypeTest, StartingHutsAreStartingPointTypesNotUsedYet)
{
    // Ruin has by far the highest rarity but is no starting point object, so it must not come up
    // in any of the draws.
    Load(HutXml("Shrine", "<IsStartingPointObject>1</IsStartingPointObject><Rarity>0</Rarity>") +
         HutXml("Well", "<IsStartingPointObject>1</IsStartingPointObject><Rarity>50</Rarity>") +
         HutXml("Ruin", "<Rarity>900</Rarity>"));
    SmartPtr<CGoodieHutType> well = Hut("Well");
    SmartPtr<CGoodieHutType> shrine = Hut("Shrine");
    std::set<std::string> chosen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        platform::CrtSrand(seed);
        SmartPtr<CGoodieHutType> first;
        first.Attach(ChooseStartingGoodieHutType(CGoodieHutType::KIND_ANY, {}));
        ASSERT_TRUE(first);
        chosen.insert(first->GetInternalName());
        SmartPtr<CGoodieHutType> other;
        // The second argument lists the types already used. The choice keeps no record of its own,
        // so the caller has to pass them each time; with Well used, Shrine is the one left for any
        // seed.
        other.Attach(ChooseStartingGoodieHutType(CGoodieHutType::KIND_ANY, {well.Get()}));
        EXPECT_EQ(other.Get(), shrine.Get());
    }
    // Rarity 0 still weighs 100 here, so both starting types come up.
    EXPECT_EQ(chosen, (std::set<std::string>{"Shrine", "Well"}));
    // Null is the answer both when all starting types are used and when none is of the kind asked
    // for: neither has an encounter, so none is GUARD_GUARDED.
    EXPECT_EQ(ChooseStartingGoodieHutType(CGoodieHutType::KIND_ANY, {well.Get(), shrine.Get()}), nullptr);
    EXPECT_EQ(ChooseStartingGoodieHutType(CGoodieHutType::GUARD_GUARDED, {}), nullptr);
}
