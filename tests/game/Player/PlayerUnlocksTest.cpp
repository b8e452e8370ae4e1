#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Player/UnlockInfo.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Player/PlayerTestDoubles.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t LOCAL_PLAYER = 0;

class PlayerUnlocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_World.m_Queries.m_LocalPlayer = LOCAL_PLAYER;
        m_Player.SetPlayerIndex(LOCAL_PLAYER);
    }

    std::vector<std::string>& Calls() { return m_World.m_Presentation.m_Presentation.m_Calls; }

    CPlayerTestWorld m_World;
    CPlayer m_Player;
};

TEST_F(PlayerUnlocks, UnlockResourceKeepsOneReferenceWhileListed)
{
    CResourceType* iron = m_World.m_Definitions.AddResource("Iron", {1, 1});
    CResourceType* gold = m_World.m_Definitions.AddResource("Gold", {1, 0});
    const int32_t ironBase = iron->GetRefCount();
    const int32_t goldBase = gold->GetRefCount();
    // Each call hands a reference on, as a lookup's would be.
    auto unlock = [this](CResourceType* type, int32_t on) {
        type->AddRef();
        m_Player.UnlockResource(type, on);
    };

    unlock(iron, 0);   // never unlocked: nothing to take back
    EXPECT_EQ(iron->GetRefCount(), ironBase);
    unlock(iron, 1);
    unlock(iron, 1);   // already unlocked: the second reference goes back
    EXPECT_EQ(m_Player.IsResourceUnlocked(iron), 1);
    EXPECT_EQ(iron->GetRefCount(), ironBase + 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"RevealResourceHoards Iron"});
    unlock(iron, 0);
    EXPECT_EQ(m_Player.IsResourceUnlocked(iron), 0);
    EXPECT_EQ(iron->GetRefCount(), ironBase);

    // A resource that needs no unlocking counts as unlocked and is not listed.
    unlock(gold, 1);
    EXPECT_EQ(gold->GetRefCount(), goldBase);
    EXPECT_EQ(m_Player.IsResourceUnlocked(gold), 1);
}

TEST_F(PlayerUnlocks, CountersAddAndMayGoNegative)
{
    m_Player.AdjustUnitTypeCount("Wolf", 1);
    m_Player.AdjustUnitTypeCount("Wolf", -3);
    EXPECT_EQ(m_Player.GetLimitedUnitCount("Wolf"), -2);
    m_Player.AdjustUnitTypeCount("Bear", -1);
    EXPECT_EQ(m_Player.GetLimitedUnitCount("Bear"), -1);
    m_Player.AddLimitedUnitCap("Wolf", 2);
    m_Player.AddLimitedUnitCap("Wolf", -5);
    EXPECT_EQ(m_Player.GetLimitedUnitCap("Wolf"), -3);

    EXPECT_EQ(m_Player.IncrementLimitedImprovementCount("Spire"), 1);
    EXPECT_EQ(m_Player.IncrementLimitedImprovementCount("Spire"), 2);
    EXPECT_EQ(m_Player.IncrementLimitedImprovementCount("Spire"), 3);
    EXPECT_EQ(m_Player.IncrementLimitedImprovementCount(nullptr), 0);
}

TEST_F(PlayerUnlocks, ActionsAndSpellsByNameWithoutCase)
{
    EXPECT_EQ(m_Player.UnlockUnitAction("fortify"), 1);
    EXPECT_EQ(m_Player.UnlockUnitAction("FORTIFY"), 0);
    // Names outside the table all stand as 0, kept once.
    EXPECT_EQ(m_Player.UnlockUnitAction("Fly"), 1);
    EXPECT_EQ(m_Player.UnlockUnitAction("Swim"), 0);
    EXPECT_EQ(m_Player.GetUnlockedUnitActions(), (std::vector<int32_t>{16, 0}));
    m_Player.UnlockCityAction("raze");
    m_Player.UnlockCityAction("RushProduction");
    EXPECT_EQ(m_Player.GetUnlockedCityActions(), (std::vector<int32_t>{9, 3}));

    EXPECT_EQ(m_Player.UnlockSpell("Spell_Frost"), 1);
    EXPECT_EQ(m_Player.UnlockSpell("SPELL_FROST"), 0);
    EXPECT_EQ(m_Player.UnlockSpell(""), 0);
    EXPECT_EQ(m_Player.GetKnownSpells(), std::vector<std::string>{"Spell_Frost"});
}

TEST_F(PlayerUnlocks, EffectiveAbilitiesAddUnderTheirName)
{
    m_Player.AddEffectiveAbility("A_Sight", 1.5f);
    m_Player.AddEffectiveAbility("A_Sight", 1.0f);
    m_Player.AddEffectiveAbility("", 4.0f);
    m_Player.AddEffectiveAbility(nullptr, 4.0f);
    EXPECT_FLOAT_EQ(m_Player.GetAbilityValue("A_Sight"), 2.5f);
}

// The authored research data: resources, ability types, technologies,
// improvement types and factions, with the game's definition answers.
class PlayerUnlocksOnSampleData : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        for (const char* file : {"ResourceTypes.xml", "PlayerAbilityTypes.xml", "Techs.xml", "TechsExpansion.xml",
                                 "WorldArt.xml", "ImprovementTypes.xml", "Factions.xml", "AbilityBonuses.xml", "UnitStatTypes.xml",
                                 "GameItems.xml"}) {
            const std::string text = ReadDataFile(file);
            ASSERT_FALSE(text.empty()) << file;
            ReadXml(text, file);
        }
        FinishLoadingAllDefinitions();
        InstallGameDefinitionSeams();
    }

    void TearDown() override
    {
        UninstallGameDefinitionSeams();
        CDefinitionsTest::TearDown();
    }

    // A player of the faction, set up in full unless told otherwise.
    static void Join(CPlayer& player, const char* factionName, int32_t fullSetUp = 1)
    {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(FindFactionByName(factionName));
        ASSERT_TRUE(faction) << factionName;
        player.Initialize();
        player.SetFaction(faction.Get(), fullSetUp);
    }

    static SmartPtr<CTechData> Tech(const char* name)
    {
        SmartPtr<CTechData> tech;
        tech.Attach(FindTechData(name));
        EXPECT_TRUE(tech) << name;
        return tech;
    }

    static std::vector<std::string> Titles(const std::vector<SUnlockInfo>& list)
    {
        std::vector<std::string> titles;
        for (const SUnlockInfo& entry : list) {
            titles.push_back(entry.title);
        }
        return titles;
    }
};

TEST_F(PlayerUnlocksOnSampleData, FactionsListTheirStartingTechsOnce)
{
    SmartPtr<CFactionConfig> fenholt;
    fenholt.Attach(FindFactionByName("Faction_Fenholt"));
    ASSERT_TRUE(fenholt);
    EXPECT_EQ(fenholt->GetKnownStartingTechs(), (std::vector<std::string>{"Mining", "Tech_HedgeLore"}));
    EXPECT_EQ(fenholt->GetKnownStartingTech(1), "Tech_HedgeLore");
    EXPECT_EQ(fenholt->GetKnownStartingTech(2), "");
    EXPECT_TRUE(fenholt->HasKnownStartingTech("MINING"));
    EXPECT_FALSE(fenholt->HasKnownStartingTech(nullptr));

    ReadXml("<RaceConfigs><RaceConfig InternalName='Faction_Twice'><KnownStartingTech>Fire</KnownStartingTech>"
            "<KnownStartingTech>fire</KnownStartingTech><KnownStartingTech></KnownStartingTech>"
            "</RaceConfig></RaceConfigs>");
    SmartPtr<CFactionConfig> twice;
    twice.Attach(FindFactionByName("Faction_Twice"));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->GetKnownStartingTechCount(), 1);
}

TEST_F(PlayerUnlocksOnSampleData, StartingTechsAreLearnedInOrderAtSetFaction)
{
    CPlayer fenholt;
    Join(fenholt, "Faction_Fenholt");
    const CTechManager* techs = fenholt.GetTechManager();
    ASSERT_NE(techs, nullptr);
    EXPECT_EQ(techs->IsTechUnlocked("Mining"), 1);
    EXPECT_EQ(techs->IsTechUnlocked("Tech_HedgeLore"), 1);
    EXPECT_EQ(techs->GetUnlockedCount(), 2);
    EXPECT_EQ(techs->GetLastUnlockedTech(), "Tech_HedgeLore");

    // What Hedge Lore opens is now available to the player; the prerequisite
    // test asks the player's own manager.
    SmartPtr<CImprovementType> granary;
    granary.Attach(FindImprovementTypeByName("Granary"));
    ASSERT_TRUE(granary);
    EXPECT_TRUE(fenholt.IsImprovementAvailable(granary.Get()));
    EXPECT_TRUE(granary->ArePrerequisitesSatisfied(&fenholt));
    EXPECT_TRUE(granary->AreTechRequirementsMet(&fenholt));

    // Without the full set-up the faction's tree and techs stay out.
    CPlayer bare;
    Join(bare, "Faction_Fenholt", 0);
    EXPECT_EQ(bare.GetTechManager()->GetUnlockedCount(), 0);
    EXPECT_FALSE(bare.IsImprovementAvailable(granary.Get()));
    EXPECT_FALSE(granary->ArePrerequisitesSatisfied(&bare));
}

// The upgrade an improvement offers on the map follows its owner's
// technologies: the deep mine needs rune carving in the owner's tree, which a
// Fenholt player has and a player without a faction lacks.
TEST_F(PlayerUnlocksOnSampleData, AnImprovementOffersTheUpgradesItsOwnersTechnologiesAllow)
{
    CPlayer* fenholt = new CPlayer();
    Join(*fenholt, "Faction_Fenholt");
    ASSERT_EQ(fenholt->HasTech("Tech_RuneCarving"), 1);
    CPlayer* bare = new CPlayer();
    bare->Initialize();
    ASSERT_EQ(bare->HasTech("Tech_RuneCarving"), 0);
    CreateWorldObject();
    ASSERT_NE(GetWorld(), nullptr);
    ASSERT_EQ(GetWorld()->AddPlayer(fenholt), 0);
    ASSERT_EQ(GetWorld()->AddPlayer(bare), 1);
    SmartPtr<CImprovementType> mineType;
    mineType.Attach(FindImprovementTypeByName("Mine"));
    ASSERT_TRUE(mineType);
    for (int32_t owner : {0, 1}) {
        SCOPED_TRACE(owner);
        SmartPtr<CImprovement> mine(new CImprovement(mineType.Get()));
        mine->SetKeepAlive(0);
        mine->SetOwner(owner);
        ASSERT_EQ(mine->OnConstructionComplete(1, 1), 1);
        EXPECT_EQ(mine->IsActionAvailable(CImprovement::ACTION_UPGRADE, owner), owner == 0);
        EXPECT_FALSE(mine->IsActionAvailable(CImprovement::ACTION_UPGRADE, 1 - owner)) << "its owner's only";
    }
    DestroyWorldObject();
}

TEST_F(PlayerUnlocksOnSampleData, FactionAbilityBonusOptionsApplyTheirModifiers)
{
    ReadXml("<RaceConfigs><RaceConfig InternalName='Faction_Scholars'>"
            "<SelAbilityBonusOption>History_Scholar</SelAbilityBonusOption>"
            "<SelAbilityBonusOption>History_Nobody</SelAbilityBonusOption>"
            "<SelAbilityBonusOption>History_Farmhand</SelAbilityBonusOption></RaceConfig></RaceConfigs>");
    CPlayer player;
    Join(player, "Faction_Scholars");
    // One lasting modifier per modifier of a known option, in order.
    ASSERT_EQ(player.GetNumTemporaryModifiers(), 2u);
    SmartPtr<COrvaneGameModifierInstance> first;
    first.Attach(player.GetTemporaryModifier(0));
    EXPECT_EQ(first->GetSourceName(), "History_Scholar");

    CPlayer bare;
    Join(bare, "Faction_Scholars", 0);
    EXPECT_EQ(bare.GetNumTemporaryModifiers(), 0u);
}

TEST_F(PlayerUnlocksOnSampleData, RefusedTechChangesNothing)
{
    CPlayer player;
    Join(player, "Faction_Stonereach");   // no starting techs
    const CTechManager* techs = player.GetTechManager();
    ASSERT_EQ(techs->GetUnlockedCount(), 0);
    // Not a technology of the tree, and not one at all.
    EXPECT_EQ(player.OnTechnologyUnlocked("Tech_Nowhere", 1), 0);
    EXPECT_EQ(player.OnTechnologyUnlocked(nullptr, 1), 0);
    EXPECT_EQ(techs->GetUnlockedCount(), 0);
    SmartPtr<CImprovementType> granary;
    granary.Attach(FindImprovementTypeByName("Granary"));
    EXPECT_FALSE(player.IsImprovementAvailable(granary.Get()));

    // A player without a manager learns nothing.
    CPlayer unmade;
    EXPECT_EQ(unmade.OnTechnologyUnlocked("Tech_HedgeLore", 1), 0);

    // A technology outside the tree enters it when given outright.
    player.UnlockTechnology("Tech_Nowhere", 1);
    EXPECT_EQ(techs->GetUnlockedCount(), 0);
    player.UnlockTechnology("Tech_HedgeLore", 1);
    EXPECT_EQ(techs->IsTechUnlocked("Tech_HedgeLore"), 1);
    EXPECT_TRUE(player.IsImprovementAvailable(granary.Get()));
}

// The world's player modifiers that teach technologies, applied through
// the world as a technology, trigger or quest applies them.
TEST_F(PlayerUnlocksOnSampleData, TechModifiersTeachThePlayer)
{
    CreateWorldObject();
    CWorld* world = GetWorld();
    ASSERT_NE(world, nullptr);
    CPlayer player;
    Join(player, "Faction_Stonereach");
    const CTechManager* techs = player.GetTechManager();
    auto apply = [world, &player](std::vector<std::pair<const char*, const char*>> fields) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetInternalName("Mod_Teach", 1);
        fields.insert(fields.begin(), {"ModType", "Player"});
        for (const auto& [tag, text] : fields) {
            modifier->SetField(tag, text);
        }
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        world->ApplyGameModifier_Player(instance.Get(), &player);
    };

    // Mining's own modifier reaches the player too: iron ore is unlocked.
    apply({{"Attribute", "UnlockTech"}, {"StrVal", "Mining"}});
    EXPECT_EQ(techs->IsTechUnlocked("Mining"), 1);
    SmartPtr<CResourceType> ore;
    ore.Attach(FindResourceTypeTimed("Resource_IronOre"));
    ASSERT_TRUE(ore);
    EXPECT_EQ(player.IsResourceUnlocked(ore.Get()), 1);
    apply({{"Attribute", "UnlockExistingTech"}, {"StrVal", "Tech_HedgeLore"}});
    EXPECT_EQ(techs->IsTechUnlocked("Tech_HedgeLore"), 1);

    // Complete research learns the front of the queue and moves on.
    player.SetCurrentTechResearch("Tech_Engineering");
    apply({{"Attribute", "CompleteResearch"}});
    EXPECT_EQ(techs->IsTechUnlocked("Tech_Masonry"), 1);
    EXPECT_EQ(techs->GetCurrentResearchName(), "Tech_Smelting");

    // Research points go to the technology in research.
    apply({{"Attribute", "Research"}, {"Value", "1000"}});
    EXPECT_EQ(techs->IsTechUnlocked("Tech_Smelting"), 1);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_MaxArmySize"), 5.0f);
    EXPECT_EQ(techs->GetCurrentResearchName(), "Tech_Engineering");
    EXPECT_EQ(techs->GetUnlockedCount(), 4);
    player.Reset();
    DestroyWorldObject();
}

// A technology's lasting player modifier knows the player's sovereign by
// name, so that its formulas may read the sovereign's values.
TEST_F(PlayerUnlocksOnSampleData, ATechsPlayerModifierKnowsThePlayersSovereign)
{
    ReadXml("<Techs><TechDef InternalName='Tech_Omens'><Category>TechCat_Arcana</Category><Cost>10</Cost>"
            "<GameModifier><ModType>Player</ModType><Attribute>A_Omens</Attribute><Duration>3</Duration>"
            "</GameModifier></TechDef></Techs>");
    CreateWorldObject();
    CPlayer player;
    Join(player, "Faction_Stonereach");
    auto* sovereign = new CChampion(0, nullptr, nullptr, nullptr);
    sovereign->SetKeepAlive(0);
    sovereign->SetObjectID(41);
    SmartPtr<CUnit> hold(sovereign);
    player.SetSovereign(sovereign);

    player.UnlockTechnology("Tech_Omens", 1);
    ASSERT_EQ(player.GetNumTemporaryModifiers(), 1u);
    SmartPtr<COrvaneGameModifierInstance> omens;
    omens.Attach(player.GetTemporaryModifier(0));
    EXPECT_EQ(omens->GetSourceName(), "Tech_Omens");
    const auto owners = omens->GetUnitOwners();
    const auto named = owners.find("PlayerSovereign");
    ASSERT_NE(named, owners.end());
    EXPECT_EQ(named->second, 41);
    player.Reset();
    DestroyWorldObject();
}

// A starting unit type serves only the factions that list it; other types
// are not bound to a faction's list.
TEST_F(PlayerUnlocksOnSampleData, AStartingUnitTypeServesOnlyTheFactionsThatListIt)
{
    CPlayer brightwater;
    Join(brightwater, "Faction_Brightwater");   // lists Militia and Archer
    struct SCase { const char* name; const char* starting; int32_t usable; };
    for (const SCase& c : {SCase{"Militia", "1", 1}, SCase{"Pikeman", "1", 0}, SCase{"Scout", "0", 1}}) {
        SmartPtr<CUnitType> type(new CUnitType());
        type->SetKeepAlive(0);
        type->SetInternalName(c.name, 1);
        type->SetField("IsStartingUnitType", c.starting);
        EXPECT_EQ(brightwater.CanUseUnitType(type.Get()), c.usable) << c.name;
    }
    brightwater.Reset();
}

// A retired design (marked for the registry's purge) serves no one, a
// player's design as a built-in type.
TEST_F(PlayerUnlocksOnSampleData, ARetiredDesignIsNotUsable)
{
    CPlayer brightwater;
    Join(brightwater, "Faction_Brightwater");
    struct SCase { int32_t retired; int32_t userDesigned; int32_t usable; };
    const SCase cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 1}, {1, 1, 0}};
    for (const SCase& c : cases) {
        SmartPtr<CUnitType> type(new CUnitType());
        type->SetKeepAlive(0);
        type->SetInternalName("Scout", 1);
        type->SetUserDesigned(c.userDesigned);
        type->SetPendingDeletion(c.retired);
        EXPECT_EQ(brightwater.CanUseUnitType(type.Get()), c.usable)
            << "retired " << c.retired << ", designed " << c.userDesigned;
    }
    brightwater.Reset();
}

TEST_F(PlayerUnlocksOnSampleData, UnlockSummariesOfTheSampleTechs)
{
    // "ResearchSubWnd" texts: one that takes the action's name, one that
    // would read a number.
    CTestTextTables texts("[TABLEALIAS ResearchSubWnd]\n[CityActionUnlock] Cities may %s\n"
                          "[UnitActionUnlock] Units may %d\n");
    CPlayer player;
    Join(player, "Faction_Stonereach");
    std::vector<SUnlockInfo> list;

    CollectTechTechUnlocks(Tech("Mining").Get(), list);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"Smelting", "Masonry", "Guilds"}));
    EXPECT_EQ(list[0].definition, Tech("Tech_Smelting").Get());

    // Ability bonus: the type's name, or "Provides"; other kinds only with
    // both "Provides" and "Icon".
    list.clear();
    for (const char* name : {"Tech_Smelting", "Tech_Engineering", "Mining", "Tech_Masonry"}) {
        player.CollectTechAbilityUnlocks(Tech(name).Get(), list);
    }
    ASSERT_EQ(Titles(list), (std::vector<std::string>{"Army Size", "Better roads", "Iron ore shows on the map",
                                                      "Lumber Mill"}));
    EXPECT_EQ(list[2].icon, "Icon_IronOre.png");
    EXPECT_EQ(list[0].definition, nullptr);

    // Actions: the research window's text, checked; one that does not take
    // a text gives our own wording. The treasury line has both texts.
    list.clear();
    player.CollectTechAbilityUnlocks(Tech("Tech_Guilds").Get(), list);
    ASSERT_EQ(Titles(list), (std::vector<std::string>{"Cities may RushProduction", "Unit action: BuildRoad",
                                                      "Guild dues: 25 gold"}));
    EXPECT_EQ(list[0].icon, "Gfx\\Icons\\Icon_Level.png");

    // Generic bonuses carry their description and level; a technology
    // without bonuses or modifiers adds nothing.
    list.clear();
    player.CollectTechListedUnlocks(Tech("Tech_HedgeLore").Get(), list);
    ASSERT_EQ(Titles(list), std::vector<std::string>{"Granary Stores"});
    EXPECT_EQ(list[0].number, 1);
    list.clear();
    player.CollectTechListedUnlocks(Tech("Tech_StarCharts").Get(), list);
    player.CollectTechAbilityUnlocks(Tech("Tech_StarCharts").Get(), list);
    player.CollectTechAbilityUnlocks(nullptr, list);
    EXPECT_TRUE(list.empty());

    // Items: the prerequisite test asks the player's own manager, so the
    // helm shows once the player has learned Hedge Lore.
    player.CollectTechDefUnlocks(Tech("Tech_HedgeLore").Get(), list);
    EXPECT_TRUE(list.empty());
    player.UnlockTechnology("Tech_HedgeLore", 1);
    player.CollectTechDefUnlocks(Tech("Tech_HedgeLore").Get(), list);
    EXPECT_EQ(Titles(list), std::vector<std::string>{"Spangen Helm"});
    list.clear();

    // Improvements: only for a player whose technologies open them.
    player.CollectTechImprovementUnlocks(Tech("Tech_HedgeLore").Get(), list, 0);
    EXPECT_EQ(Titles(list), std::vector<std::string>{"Granary"});
    list.clear();
    CPlayer unmade;
    unmade.CollectTechImprovementUnlocks(Tech("Tech_HedgeLore").Get(), list, 0);
    EXPECT_TRUE(list.empty());
}
} // namespace
