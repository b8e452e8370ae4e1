/*
 * Checks the rules that improvement types answer to once their data is loaded: technology links,
 * cost and turns, upgrades, build lists, prerequisites, faction ties, art and resource sums. The
 * fixture reads the authored XML, finishes the load and gives each test a bare player, while a few
 * tests append small types written as inline XML to reach cases the authored data lacks.
 * Technology questions are put through a hand-made technology manager passed as an extra argument.
 * Definitions, world and game context are global, so each test must leave them as the teardown
 * expects. Many lookups hand out counted references, which go into a SmartPtr by Attach or into a
 * list released by a helper.
 */
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeArtSubPack.h"
#include "game/Defs/ImprovementTypeAvailability.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ResourceModifierPredicates.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TechBonus.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechUnlockBonuses.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Defs/TechTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// A technology manager whose tree holds the named technologies, none
// learned: the improvement rules ask only whether the player can have one.
std::unique_ptr<CTechManager> KnownTechs(const std::vector<const char*>& names)
{
    std::vector<STestTech> techs;
    for (const char* name : names) {
        techs.push_back({name, false});
    }
    return MakeTestTechManager(techs);
}

// Reports a campaign game with production costs at 150 percent. With it set as the game context,
// the granary's base labour of 10 becomes 15; without it the cost stays 10.
class CCampaignContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_CAMPAIGN; }
    int32_t GetProductionCostPercent() const override { return 150; }
};

// The lookup returns a counted reference, and Attach takes it over without adding another, so the
// type is released once when the SmartPtr goes. An unknown name gives an empty pointer, which the
// tests check before use.
SmartPtr<CImprovementType> FindRuleType(const char* name)
{
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(name));
    return type;
}

// Gives back the one reference that each entry carries. Clearing the list matters as much as the
// releases: the collecting calls append, so pointers left behind would be counted in the next
// result and released a second time.
void ReleaseImprovementTypes(std::vector<CImprovementType*>& types)
{
    for (CImprovementType* type : types) {
        type->Release();
    }
    types.clear();
}

// Copies the names into strings, so the result outlives the types. That lets a caller release the
// list straight after this call. The order is kept, so comparing two results checks the order as
// well.
std::vector<std::string> NamesOf(const std::vector<CImprovementType*>& types)
{
    std::vector<std::string> names;
    for (const CImprovementType* type : types) {
        names.emplace_back(type->GetInternalName());
    }
    return names;
}

// The authored resources, technologies and improvement types, finished.
class ImprovementTypeRulesTest : public CDefinitionsTest
{
protected:
    // The four files are read first and the load is finished once after them, because the links
    // between types and technologies are made at the end of the load. A failed assertion here ends
    // SetUp and skips the test body, but TearDown still runs.
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        for (const char* file : {"ResourceTypes.xml", "Techs.xml", "WorldArt.xml", "ImprovementTypes.xml"}) {
            const std::string text = ReadDataFile(file);
            ASSERT_FALSE(text.empty()) << file;
            ReadXml(text, file);
        }
        FinishLoadingAllDefinitions();
        m_Player = std::make_unique<CPlayer>();
    }

    // The player may still be null if SetUp stopped early, which reset accepts. The context is
    // cleared because a test may have set it to an object on its own stack, which is gone by now;
    // later code must not reach it through the global pointer.
    void TearDown() override
    {
        m_Player.reset();
        SetGameContext(nullptr);
        CDefinitionsTest::TearDown();
    }

    // A type read from one element after the authored ones, linked.
    SmartPtr<CImprovementType> ReadRuleType(const std::string& name, const std::string& body)
    {
        // Name and body are pasted in as they are, so they must already be valid XML.
        ReadXml("<ImprovementTypes><ImprovementType InternalName=\"" + name + "\">" + body +
                "</ImprovementType></ImprovementTypes>");
        // Runs the end-of-load step of the improvement types alone. It passes over the authored
        // types again, which is harmless to their upgrade links because a repeated pass does not
        // add them twice.
        EndLoadImprovementTypes();
        return FindRuleType(name.c_str());
    }

    std::unique_ptr<CPlayer> m_Player;
};

// What the technologies hold of the improvement types.
struct STechLinks
{
    std::vector<std::string> types;
    // Counts every bonus the technology holds, whichever definition it came from, so a doubled
    // attachment shows up as a higher number.
    int32_t bonuses = 0;
};

// Gathers the names of the types linked to a technology and its bonus count in one value, so that
// two moments of a test can be compared. An unknown technology gives an empty list and 0. The
// check inside is an EXPECT, since a fatal ASSERT cannot be used in a function that returns a
// value.
STechLinks ReadTechLinks(const char* techName)
{
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(techName));
    STechLinks links;
    if (!tech) {
        return links;
    }
    std::vector<CImprovementType*> types;
    const int32_t appended = GetImprovementTypesForTech(tech.Get(), types);
    // The list starts empty, so the returned number and the size must agree.
    EXPECT_EQ(appended, int32_t(types.size()));
    links.types = NamesOf(types);
    ReleaseImprovementTypes(types);
    links.bonuses = tech->GetTechBonusCount();
    return links;
}
} // namespace

// The granary gives its technology two bonuses: one made from its prerequisite, which unlocks it,
// and its own TechBonus_GranaryStores. The test counts both, then repeats the end-of-load steps in
// several ways and expects the same types and the same count.
TEST_F(ImprovementTypeRulesTest, TechnologiesLinkTheirTypesAndBonusesOnceHoweverOftenLoadingFinishes)
{
    const STechLinks hedgeLore = ReadTechLinks("Tech_HedgeLore");
    EXPECT_EQ(hedgeLore.types, std::vector<std::string>{"Granary"});
    EXPECT_EQ(ReadTechLinks("Tech_RuneCarving").types, std::vector<std::string>{"DeepMine"});
    EXPECT_TRUE(ReadTechLinks("Tech_TownCharters").types == std::vector<std::string>{"Mineworks"});

    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData("Tech_HedgeLore"));
    ASSERT_TRUE(tech);
    int32_t unlocks = 0;
    int32_t own = 0;
    // Counts the matches instead of stopping at the first, so that a bonus attached twice gives 2
    // and fails.
    for (int32_t i = 0; i < tech->GetTechBonusCount(); ++i) {
        const CTechBonus* bonus = tech->PeekTechBonus(i);
        // The cast gives null for a bonus of another kind. The null test stands first in the
        // condition below, so the improvement name is read only from a real unlock bonus.
        const auto* unlock = dynamic_cast<const CImprovementPrereqTechBonus*>(bonus);
        unlocks += unlock != nullptr && std::string(unlock->GetImprovementName()) == "Granary" ? 1 : 0;
        own += std::string(bonus->GetInternalName()) == "TechBonus_GranaryStores" ? 1 : 0;
    }
    EXPECT_EQ(unlocks, 1);
    EXPECT_EQ(own, 1);

    // A second end of load, the passes run by hand and a type's own step
    // run again add nothing.
    FinishLoadingAllDefinitions();
    AttachImprovementPrereqTechBonuses();
    AttachImprovementTechBonuses();
    EndLoadImprovementTypes();
    // The temporary SmartPtr lives until the end of this statement, so the type is held while its
    // step runs.
    FindRuleType("Granary")->OnEndLoadData();
    const STechLinks again = ReadTechLinks("Tech_HedgeLore");
    EXPECT_EQ(again.types, hedgeLore.types);
    EXPECT_EQ(again.bonuses, hedgeLore.bonuses);

    // Unloading empties the index.
    ResetImprovementTypes();
    EXPECT_TRUE(ReadTechLinks("Tech_HedgeLore").types.empty());
    std::vector<CImprovementType*> none;
    // A null technology is accepted and answers 0.
    EXPECT_EQ(GetImprovementTypesForTech(nullptr, none), 0);
}

// Turns are cost divided by production, rounded up, then raised to the minimum of 3: 40 at 4 gives
// 10, 10.5 at 1 gives 11, and 1 at 1 gives 1, raised to 3. Labour cost is the base cost times a
// factor and, in a campaign, times the production percentage.
TEST_F(ImprovementTypeRulesTest, TurnsAndCostsFollowProductionCityFactorAndCampaign)
{
    struct SCase
    {
        float cost;
        float production;
        // -1 stands for a building that would never be finished.
        int32_t turns;
    };
    // The rows with 0.0049 and 0.005 sit on either side of the smallest production that counts.
    // Below it the answer is -1 whatever the cost; at it even a cost of 0 gets the minimum of 3
    // turns. The last row shows that the result is capped at the largest int32 and does not wrap.
    const SCase cases[] = {
        {10.5f, 1.0f, 11},     // rounded up
        {10.5f, 0.004f, -1},   // a city that makes (almost) nothing
        {10.0f, 0.0049f, -1},
        {1.0f, 1.0f, 3},       // raised to "MinTurnsToConstructOrTrain"
        {0.0f, 0.005f, 3},
        {40.0f, 4.0f, 10},
        {3.0e12f, 1.0f, INT32_MAX},   // more turns than an int32 holds
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CImprovementType::GetTurnsToBuild(c.cost, c.production), c.turns)
            << c.cost << " at " << c.production;
    }

    SmartPtr<CImprovementType> granary = FindRuleType("Granary");
    ASSERT_TRUE(granary);
    // Without a city the base cost of 10 applies unchanged.
    EXPECT_FLOAT_EQ(granary->GetLaborCostInCity(nullptr), 10.0f);
    EXPECT_FLOAT_EQ(granary->GetLaborCost(0.5f), 5.0f);
    // A factor of -1 would give -10; the cost stops at 0 instead.
    EXPECT_FLOAT_EQ(granary->GetLaborCost(-1.0f), 0.0f);
    // Without a city there is no production to divide by, so the answer is the same -1 as for a
    // city that makes nothing.
    EXPECT_EQ(granary->GetTurnsToBuildInCity(nullptr), -1);
    CCampaignContext campaign;
    // Set only after the plain costs are checked, since the percentage applies from here on: 10
    // times 1.5 is 15, and with a factor of 2 it is 30.
    SetGameContext(&campaign);
    EXPECT_FLOAT_EQ(granary->GetLaborCostInCity(nullptr), 15.0f);
    EXPECT_FLOAT_EQ(granary->GetLaborCost(2.0f), 30.0f);
}

// An upgrade is looked for among the targets in the order in which the type names them, and a
// target counts only if the technology manager knows its technology. The reverse query goes from a
// type back to the one it was upgraded from.
TEST_F(ImprovementTypeRulesTest, AvailableUpgradeStopsAtTheFirstTargetTheTechnologiesAllow)
{
    SmartPtr<CImprovementType> mine = FindRuleType("Mine");
    SmartPtr<CImprovementType> deepMine = FindRuleType("DeepMine");
    ASSERT_TRUE(mine && deepMine);
    const std::unique_ptr<CTechManager> noTechs = KnownTechs({});
    const std::unique_ptr<CTechManager> runes = KnownTechs({"Tech_RuneCarving"});
    SmartPtr<CImprovementType> upgrade;
    // Without a player there is no upgrade, even though the manager knows the needed technology.
    EXPECT_EQ(mine->GetAvailableUpgrade(nullptr, runes.get()), nullptr);
    EXPECT_EQ(mine->GetAvailableUpgrade(m_Player.get(), noTechs.get()), nullptr);
    upgrade.Attach(mine->GetAvailableUpgrade(m_Player.get(), runes.get()));
    EXPECT_EQ(upgrade.Get(), deepMine.Get());
    // Going back from the deep mine works with no technologies at all, because the mine needs
    // none.
    upgrade.Attach(deepMine->GetAvailableUpgradeSource(m_Player.get(), noTechs.get()));
    EXPECT_EQ(upgrade.Get(), mine.Get());

    // The wonder comes first and decides, under its limit or not.
    SmartPtr<CImprovementType> shrine = ReadRuleType("Shrine",
        "<UpgradesToImprovement>Nowhere</UpgradesToImprovement>"
        "<UpgradesToImprovement>Wonder_StormSpire</UpgradesToImprovement>"
        "<UpgradesToImprovement>Palisade</UpgradesToImprovement>");
    ASSERT_TRUE(shrine);
    // The shrine's first target names no type and is passed over. With the ward stones alone the
    // wonder fails its technology and the palisade is chosen; with both technologies the wonder is
    // reached first and wins.
    const std::unique_ptr<CTechManager> both = KnownTechs({"Tech_CivicMastery", "Tech_WardStones"});
    const std::unique_ptr<CTechManager> wardsOnly = KnownTechs({"Tech_WardStones"});
    upgrade.Attach(shrine->GetAvailableUpgrade(m_Player.get(), wardsOnly.get()));
    EXPECT_STREQ(upgrade->GetInternalName(), "Palisade");
    upgrade.Attach(shrine->GetAvailableUpgrade(m_Player.get(), both.get()));
    EXPECT_STREQ(upgrade->GetInternalName(), "Wonder_StormSpire");
    // The record of limited improvements built so far is kept in the world, so this part needs
    // one.
    CreateWorldObject();
    ASSERT_NE(GetWorld(), nullptr);
    // From here the wonder counts as already built. The search still stops at it and answers null;
    // it does not fall through to the palisade, although the technologies would allow that one.
    GetWorld()->RegisterLimitedImprovement("Wonder_StormSpire");
    upgrade.Attach(shrine->GetAvailableUpgrade(m_Player.get(), both.get()));
    EXPECT_EQ(upgrade.Get(), nullptr);
    // Other tests of this fixture run without a world, so it is taken down here and not in
    // TearDown.
    DestroyWorldObject();
}

// The queries filter the registry by resource, special building type or outpost use. Without a
// player they do not ask for technologies; with one, a type counts if its technology is known or
// the player has it unlocked.
TEST_F(ImprovementTypeRulesTest, BuildListsTakeTypesUnlockedOrResearched)
{
    const std::unique_ptr<CTechManager> noTechs = KnownTechs({});
    const std::unique_ptr<CTechManager> runes = KnownTechs({"Tech_RuneCarving"});
    std::vector<CImprovementType*> found;
    // Puts a counted entry in front, so that the result shows the call appending to the list. It
    // is released together with the found types.
    found.push_back(FindImprovementTypeByName("Farm"));
    // Appends, and answers the size: upgrade targets are left out.
    EXPECT_EQ(CollectAvailableImprovementTypes("metal", found, nullptr), 2);
    EXPECT_EQ(NamesOf(found), (std::vector<std::string>{"Farm", "Mine"}));
    ReleaseImprovementTypes(found);

    EXPECT_EQ(CountImprovementTypesForResource("Metal", nullptr, 0), 3);   // targets counted
    // Of the three metal types only the mine needs no technology. Rune carving adds the deep mine,
    // and the mineworks still wait for their own technology.
    EXPECT_EQ(CountImprovementTypesForResource("Metal", m_Player.get(), 0, noTechs.get()), 1);
    EXPECT_EQ(CountImprovementTypesForResource("Metal", m_Player.get(), 0, runes.get()), 2);
    // Unlocked types skip the tests; with the prerequisite check the deep
    // mine fails, since a prerequisite's own test knows no technology.
    m_Player->UnlockImprovement("Mineworks");
    EXPECT_EQ(CountImprovementTypesForResource("Metal", m_Player.get(), 0, runes.get()), 3);
    // Mine and unlocked mineworks remain, which makes 2; the same query without the check gave 3.
    EXPECT_EQ(CountImprovementTypesForResource("Metal", m_Player.get(), 1, runes.get()), 2);

    EXPECT_EQ(FindImprovementTypesBySpecialBuildingType("wonder", found, nullptr), 1);
    EXPECT_EQ(FindImprovementTypesBySpecialBuildingType("", found, nullptr), 1);
    ReleaseImprovementTypes(found);
    // Given a player without technologies, the wonder found above no longer qualifies.
    EXPECT_EQ(FindImprovementTypesBySpecialBuildingType("Wonder", found, m_Player.get(), noTechs.get()), 0);
    EXPECT_STREQ(GetDisplayNameBySpecialBuildingType("storehouse"), "Granary");
    EXPECT_EQ(GetDisplayNameBySpecialBuildingType(""), nullptr);

    // The lookout needs no technology; the palisade waits for its ward
    // stones until it is unlocked.
    EXPECT_EQ(CollectOutpostUpgradeTypes(found, m_Player.get(), noTechs.get()), 1);
    EXPECT_EQ(NamesOf(found), (std::vector<std::string>{"Lookout"}));
    ReleaseImprovementTypes(found);
    // The name is matched without regard to letter case.
    m_Player->UnlockImprovement("palisade");
    EXPECT_EQ(CollectOutpostUpgradeTypes(found, m_Player.get(), noTechs.get()), 2);
    // The palisade is listed before the lookout although it became available later, so the order
    // is not that of unlocking.
    EXPECT_EQ(NamesOf(found), (std::vector<std::string>{"Palisade", "Lookout"}));
    ReleaseImprovementTypes(found);

    EXPECT_EQ(IsImprovementTypeAvailableOnTerrain(0, nullptr), 0);
    EXPECT_EQ(IsImprovementTypeAvailableOnTerrain(0, m_Player.get(), noTechs.get()), 1);
}

// Covers the queries that pick one prerequisite or one kind of modifier out of a type's lists, and
// what they answer when player, city or match is absent.
TEST_F(ImprovementTypeRulesTest, PrerequisiteQueriesPickByKind)
{
    SmartPtr<CImprovementType> granary = FindRuleType("Granary");
    ASSERT_TRUE(granary);
    ASSERT_NE(granary->GetFirstTechPrereq(), nullptr);
    EXPECT_EQ(granary->GetFirstTechPrereq()->GetAttribute(), "Tech_HedgeLore");
    EXPECT_EQ(granary->GetFirstAllegiancePrereq(), nullptr);
    EXPECT_FALSE(granary->AreTechRequirementsMet(nullptr));
    // A player alone is not enough: the bare player knows no technology, and no other manager is
    // passed.
    EXPECT_FALSE(granary->AreTechRequirementsMet(m_Player.get()));
    const std::unique_ptr<CTechManager> hedgeLore = KnownTechs({"Tech_HedgeLore"});
    EXPECT_TRUE(granary->AreTechRequirementsMet(m_Player.get(), hedgeLore.get()));
    // Receives the prerequisite that failed, with a reference the caller must release.
    // GetFirstTechPrereq, in contrast, only lends its pointer, so nothing is released for it.
    CPrereqType* failed = nullptr;
    EXPECT_FALSE(granary->ArePrerequisitesSatisfied(m_Player.get(), &failed));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed, granary->GetFirstTechPrereq());
    failed->Release();
    EXPECT_EQ(granary->ArePrerequisitesSatisfiedForCity(nullptr), 0);
    EXPECT_TRUE(FindRuleType("Farm")->ArePrerequisitesSatisfied(m_Player.get()));

    // The odd start values show that the call sets its outputs afresh: food comes to 2, not to -1
    // + 2 = 1, and a query without a match leaves the factor at the neutral 1.
    float added = -1.0f;
    float multiplied = -1.0f;
    float percent = -1.0f;
    EXPECT_EQ(granary->AccumulateModifierValues("resource", "food", added, multiplied, percent), 1);
    EXPECT_FLOAT_EQ(added, 2.0f);
    EXPECT_EQ(granary->AccumulateModifierValues("UsageMultiplier", "Food", added, multiplied, percent), 0);
    EXPECT_FLOAT_EQ(multiplied, 1.0f);
    // Each modifier collected here carries a reference, which the loop below gives back.
    std::vector<COrvaneGameModifier*> modifiers;
    EXPECT_TRUE(granary->GetModifiersOfType("ConstructionResourceCost", modifiers));
    EXPECT_EQ(modifiers.size(), 2u);
    for (COrvaneGameModifier* modifier : modifiers) {
        modifier->Release();
    }
    EXPECT_EQ(granary->GetGameModifierByIndex(6), nullptr);
    // Neutral start values, 0 for the sums and 1 for the factor, so that the 50 can only come from
    // the granary's storage modifier.
    added = 0.0f;
    multiplied = 1.0f;
    percent = 0.0f;
    EXPECT_TRUE(granary->AccumulateModifierValuesWhere(&COrvaneGameModifier::IsResourceStorage, added, multiplied,
                                                       percent));
    EXPECT_FLOAT_EQ(added, 50.0f);
}

// The two prerequisites are alternatives here: matching either the race or the chosen option ties
// the type to the faction. The second row has the wrong race and still answers 1. Names are
// compared without regard to letter case.
TEST_F(ImprovementTypeRulesTest, FactionRestrictionByRaceOrChosenOption)
{
    SmartPtr<CImprovementType> forge = ReadRuleType("DwarfForge",
        "<Prereq><Type>Race</Type><Target>Player</Target><Attribute>Race_Dwarf</Attribute></Prereq>"
        "<Prereq><Type>AbilityBonusOption</Type><Target>Player</Target><Attribute>Option_Smith</Attribute></Prereq>");
    ASSERT_TRUE(forge);
    struct SCase
    {
        const char* name;
        const char* race;
        const char* option;
        int32_t restricted;
    };
    const SCase cases[] = {
        {"race", "race_dwarf", nullptr, 1},
        {"option", "Race_Elf", "option_smith", 1},
        {"neither", "Race_Elf", "Option_Farmer", 0},
        {"nothing", nullptr, nullptr, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* faction = new CFactionConfig();
        // Lets the last reference free the object, so the SmartPtr below cleans it up at the end
        // of each round.
        faction->SetKeepAlive(0);
        SmartPtr<CFactionConfig> held(faction);
        // A null entry leaves the field unset, which must match neither prerequisite.
        if (c.race != nullptr) {
            faction->SetField("RaceInternalName", c.race);
        }
        if (c.option != nullptr) {
            faction->SetField("SelAbilityBonusOption", c.option);
        }
        EXPECT_EQ(forge->IsRestrictedToFaction(*faction), c.restricted);
    }
    const CFactionConfig unset;
    EXPECT_EQ(FindRuleType("Farm")->IsRestrictedToFaction(unset), 0);
}

// The building style selects the sub-pack by name, without regard to letter case. A type without
// an art definition gives empty texts, an empty stage list and a null sub-pack, so callers get an
// answer in each case.
TEST_F(ImprovementTypeRulesTest, ArtIsReadFromTheSubPackOfTheBuildingStyle)
{
    SmartPtr<CImprovementType> farm = FindRuleType("Farm");
    SmartPtr<CImprovementType> lot = FindRuleType("EmptyLot_Small");
    ASSERT_TRUE(farm && lot);
    EXPECT_EQ(farm->GetTileDesignName("timber"), "TD_Farm_Timber");
    EXPECT_EQ(farm->GetDrawnIcon("Timber"), "Icon_Farm_Timber.png");
    EXPECT_EQ(farm->GetThumbnail("Timber"), "Thumb_Farm_Timber.png");
    EXPECT_EQ(farm->GetTileStages("Timber").size(), 2u);
    EXPECT_EQ(lot->GetTileDesignName("Timber"), "");   // no art definition
    EXPECT_TRUE(lot->GetTileStages("Timber").empty());
    EXPECT_EQ(lot->GetArtSubPack("Timber"), nullptr);
}

// Each sum picks modifiers by kind, sign, timing and whether the building stands, then adds them
// up. Multipliers are summed by their distance from 1: 1.5 and 1.2 give 0.5 + 0.2 = 0.7, not the
// 0.8 that multiplying them would give.
TEST_F(ImprovementTypeRulesTest, ResourceEffectsAreSelectedByKindAndStateAndSummed)
{
    SmartPtr<CImprovementType> granary = FindRuleType("Granary");
    SmartPtr<CImprovementType> odd = ReadRuleType("OddWorks",
        "<GameModifier><ModType>ResourceMultiplier</ModType><Attribute>Food</Attribute><Value>1.5</Value></GameModifier>"
        "<GameModifier><ModType>ResourceMultiplier</ModType><Attribute>Food</Attribute><Value>1.2</Value></GameModifier>"
        "<GameModifier><ModType>Resource</ModType><Attribute>Food</Attribute><Value>0</Value><PerTurn>1</PerTurn>"
        "</GameModifier>"
        "<GameModifier><ModType>Resource</ModType><Attribute>Food</Attribute><Value>-3</Value><PerTurn>1</PerTurn>"
        "</GameModifier>"
        "<GameModifier><ModType>Resource</ModType><Attribute>Mana</Attribute><Value>5</Value></GameModifier>"
        "<GameModifier><ModType>ConstructionResourceCost</ModType><Attribute>Nothing</Attribute><Value>-9</Value>"
        "<PerTurn>1</PerTurn></GameModifier>"
        "<GameModifier><ModType>ConstructionResourceCost</ModType><Attribute>Prestige</Attribute><Value>-4</Value>"
        "</GameModifier>");
    ASSERT_TRUE(granary && odd);
    // Tells the loop below which of the five summing methods a row is meant for.
    enum ESum
    {
        HARVEST,
        USAGE,
        MULTIPLIER,
        USAGE_MULTIPLIER,
        STORAGE
    };
    struct SCase
    {
        const CImprovementType* type;
        ESum sum;
        const char* resource;
        // False asks for the sums while the building is still under construction.
        bool built;
        float expected;
    };
    const SCase cases[] = {
        {granary.Get(), HARVEST, "Food", true, 2.0f},
        {granary.Get(), HARVEST, "Food", false, 0.0f},          // not built: only construction costs
        {granary.Get(), USAGE, "Gold", true, -1.0f},            // the one-time cost of a stored resource: no
        {granary.Get(), USAGE, "Gold", false, 0.0f},
        {granary.Get(), USAGE, "Materials", false, -2.0f},      // a per-turn cost counts while building
        {granary.Get(), USAGE, "Materials", true, -2.0f},
        {granary.Get(), STORAGE, "Food", true, 50.0f},
        {granary.Get(), STORAGE, "Food", false, 0.0f},
        {granary.Get(), MULTIPLIER, "Food", true, 0.25f},
        {granary.Get(), MULTIPLIER, "Food", false, 0.0f},
        {granary.Get(), USAGE_MULTIPLIER, "Food", true, 0.0f},
        {granary.Get(), HARVEST, nullptr, true, 2.0f},           // every resource
        {odd.Get(), MULTIPLIER, "food", true, 0.7f},
        {odd.Get(), HARVEST, "Food", true, 0.0f},               // 0 is summed, -3 is not a harvest
        {odd.Get(), USAGE, "Food", true, -3.0f},
        {odd.Get(), HARVEST, "Mana", true, 0.0f},               // one-time "Resource": never
        {odd.Get(), USAGE, "Nothing", true, 0.0f},              // a cost of no resource type: never
        {odd.Get(), USAGE, "Prestige", false, -4.0f},           // not stored: counts once too
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.type->GetInternalName()) + " " + std::to_string(int(c.sum)) + " " +
                     (c.resource != nullptr ? c.resource : "all") + (c.built ? " built" : " building"));
        float value = 0.0f;
        switch (c.sum) {
        case HARVEST:
            value = c.type->SumHarvestModifiers(c.resource, c.built);
            break;
        case USAGE:
            value = c.type->SumUsageModifiers(c.resource, c.built);
            break;
        case MULTIPLIER:
            value = c.type->SumResourceMultipliers(c.resource, c.built);
            break;
        case USAGE_MULTIPLIER:
            value = c.type->SumUsageMultipliers(c.resource, c.built);
            break;
        case STORAGE:
            value = c.type->SumStorageModifiers(c.resource, c.built);
            break;
        }
        // The multipliers are not exact in binary floating point, so the sums are compared with a
        // small tolerance.
        EXPECT_NEAR(value, c.expected, 1e-5f);
    }

    // The entry already present shows that costs are added to the map: -5 and the granary's -1
    // make -6.
    std::map<std::string, float> costs{{"Gold", -5.0f}};
    granary->CollectMaintenanceCosts(costs, true);
    EXPECT_EQ(costs, (std::map<std::string, float>{{"Gold", -6.0f}, {"Materials", -2.0f}}));
    costs.clear();
    // While building, gold has no entry at all, not an entry of 0.
    granary->CollectMaintenanceCosts(costs, false);
    EXPECT_EQ(costs, (std::map<std::string, float>{{"Materials", -2.0f}}));

    // The set holds one reference for each type in it, however often the collection runs, so one
    // release for each entry balances it. The name is copied before that release.
    for (bool built : {true, false}) {
        std::set<CResourceType*> types;
        granary->CollectModifiedResourceTypes(types, built);
        granary->CollectModifiedResourceTypes(types, built);   // a type already there is released
        std::set<std::string> names;
        for (CResourceType* type : types) {
            names.insert(type->GetInternalName());
            type->Release();
        }
        EXPECT_EQ(names, built ? (std::set<std::string>{"Food", "Gold", "Materials"})
                               : (std::set<std::string>{"Materials"}));
    }

    // A null argument matches anything, so these two ask for a kind with any attribute and for an
    // attribute with any kind.
    EXPECT_TRUE(granary->HasModifier("resourcestorage", nullptr));
    EXPECT_TRUE(granary->HasModifier(nullptr, "materials"));
    EXPECT_FALSE(granary->HasModifier("Resource", "Mana"));
    // The predicates accept a null modifier and answer false.
    EXPECT_FALSE(CIsResourceModifierAppliedToCity(true).Test(nullptr));
    EXPECT_FALSE(CIsAStorageModifierAppliedToCity("Food", true).Test(nullptr));
}

// A reset must finish even if somebody still holds a modifier. It warns, takes the ownership mark
// away and drops its own reference, which leaves the holder's.
TEST_F(ImprovementTypeRulesTest, ResetWarnsOfAModifierStillHeldAndReleasesItAllTheSame)
{
    SmartPtr<CImprovementType> granary = FindRuleType("Granary");
    ASSERT_TRUE(granary);
    SmartPtr<COrvaneGameModifier> held;
    // This is the second reference beside the type's own, hence the 2 refs in the expected warning
    // and the count of 1 after the reset.
    held.Attach(granary->GetGameModifierByIndex(0));
    ASSERT_TRUE(held);
    CTestLog log;
    // The local granary pointer keeps the type object alive through the reset, so its emptied
    // lists can still be read below.
    ResetImprovementTypes();
    EXPECT_EQ(log.Count("WARNING: Improvement Type Granary GameModifier Resource>Food, value of 2.00 has 2 refs when "
                        "the improvement type is being destroyed."),
              1u)
        << log.Read();
    EXPECT_EQ(held->IsOwnedByImprovementType(), 0);
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_TRUE(granary->GetGameModifiers().empty());
    EXPECT_TRUE(granary->GetPrereqs().empty());
}
