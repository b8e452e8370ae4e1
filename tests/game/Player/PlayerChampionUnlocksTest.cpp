/*
 * Checks what a champion brings when it joins a player: unlocked technologies, improvement types
 * and unit abilities, the office of sovereign, and a place in the sovereign's army. The fixture
 * reads the game's data files, adds a trait that carries three unlocks, and creates a world on
 * top. The trait is given to the units first, because the unlocks are applied inside AddChampion.
 * Lookups and collecting calls hand out references, which the helpers give back.
 */
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The founding of the kingdom or the empire.
constexpr int32_t ACTION_FOUND_REALM = 2;

// A plain unit that reports itself as a champion, enough for AddChampion; the sovereign test needs
// a real CChampion besides.
class CTestChampion : public CUnit
{
public:
    CTestChampion() : CUnit(nullptr, nullptr, nullptr) {}
    bool IsChampion() const override { return true; }
};

class CCampaignContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_CAMPAIGN; }
    bool AreChampionsBound() const override { return m_Bound; }
    // Read at each call, so a test can change it while the context is installed.
    bool m_Bound = true;
};

// The authored technologies, improvement types and factions, and a
// champion trait whose modifiers unlock a technology, an improvement type
// and a unit ability.
class PlayerChampionUnlocks : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        for (const char* file : {"ResourceTypes.xml", "PlayerAbilityTypes.xml", "Techs.xml", "WorldArt.xml",
                                 "ImprovementTypes.xml", "Factions.xml", "UnitStatTypes.xml", "GameItems.xml"}) {
            ReadXml(ReadDataFile(file), file);
        }
        // Trait_Learned names Trait_Tough, which is declared after it; the finishing step comes
        // once both are read.
        ReadXml("<AbilityBonuses><AbilityBonus InternalName='ChampionTraits'>"
                "<AbilityBonusType>Unit</AbilityBonusType>"
                "<AbilityBonusOption InternalName='Trait_Learned'>"
                "<GameModifier><ModType>Player</ModType><Attribute>UnlockTech</Attribute>"
                "<StrVal>Tech_RuneCarving</StrVal></GameModifier>"
                "<GameModifier><ModType>Player</ModType><Attribute>UnlockImprovement</Attribute>"
                "<StrVal>Granary</StrVal></GameModifier>"
                "<GameModifier><ModType>Unit</ModType><Attribute>UnlockUnitAbility</Attribute>"
                "<StrVal>Trait_Tough</StrVal></GameModifier>"
                "</AbilityBonusOption>"
                "<AbilityBonusOption InternalName='Trait_Tough'><Cost>1</Cost></AbilityBonusOption>"
                "</AbilityBonus></AbilityBonuses>");
        FinishLoadingAllDefinitions();
        InstallGameDefinitionSeams();
        CreateWorldObject();
        m_Granary.Attach(FindImprovementTypeByName("Granary"));
        ASSERT_TRUE(m_Granary);
    }

    void TearDown() override
    {
        // A context installed by a test was local to its body and is gone by now, so the pointer
        // is cleared before the world comes down. The granary is released before the definitions
        // go.
        SetGameContext(nullptr);
        m_Granary = nullptr;
        DestroyWorldObject();
        UninstallGameDefinitionSeams();
        CDefinitionsTest::TearDown();
    }

    static void Join(CPlayer& player)
    {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(FindFactionByName("Faction_Stonereach"));   // no starting techs
        ASSERT_TRUE(faction);
        // Initialize makes the tech manager whose count the tests read; the faction adds nothing
        // to that count, which therefore starts at 0.
        player.Initialize();
        player.SetFaction(faction.Get(), 1);
    }

    // The item types the player may make, by name.
    static std::vector<std::string> AvailableItems(const CPlayer& player)
    {
        std::vector<CGameItemType*> types;
        player.CollectAvailableItemTypes(types);
        std::vector<std::string> names;
        for (CGameItemType* type : types) {
            // The name is copied into a string before the type's reference is given back.
            names.emplace_back(type->GetInternalName());
            type->Release();
        }
        return names;
    }

    static bool Holds(const std::vector<std::string>& names, const char* name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    static void GiveTrait(CUnit& unit, const char* name)
    {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name));
        ASSERT_TRUE(option) << name;
        unit.AddAbilityBonusOption(option.Get());
    }

    SmartPtr<CImprovementType> m_Granary;
};

// The unit's modifier instances, counted; the references handed out go back.
size_t CountInstances(const CUnit& unit)
{
    const std::vector<COrvaneGameModifierInstance*> instances = unit.GetModifierInstances();
    for (COrvaneGameModifierInstance* instance : instances) {
        instance->Release();
    }
    // The pointers are no longer followed here; only their number is used.
    return instances.size();
}
} // namespace

TEST_F(PlayerChampionUnlocks, UnlocksRunOnceAndNotForChampionNPCs)
{
    UnitPtr<CTestChampion> scholar(new CTestChampion());
    UnitPtr<CTestChampion> quiet(new CTestChampion());
    UnitPtr<CTestChampion> wanderer(new CTestChampion());
    for (CUnit* unit : {scholar.get(), quiet.get(), wanderer.get()}) {
        GiveTrait(*unit, "Trait_Learned");
    }
    CPlayer player;
    Join(player);
    ASSERT_EQ(player.GetTechManager()->GetUnlockedCount(), 0);
    // The list from before the champion joins shows that the greatsword found afterwards comes
    // from its unlocks.
    const std::vector<std::string> before = AvailableItems(player);
    EXPECT_TRUE(Holds(before, "Item_IronShortsword"));
    EXPECT_FALSE(Holds(before, "Item_RunedGreatsword")) << "its technology is not known yet";

    EXPECT_EQ(player.AddChampion(scholar.get(), 1, 0, 0), 1);
    EXPECT_TRUE(Holds(AvailableItems(player), "Item_RunedGreatsword"));
    EXPECT_EQ(player.GetTechManager()->IsTechUnlocked("Tech_RuneCarving"), 1);
    EXPECT_EQ(player.GetTechManager()->GetUnlockedCount(), 1);
    EXPECT_EQ(player.IsImprovementUnlocked(m_Granary.Get()), 1);
    EXPECT_TRUE(scholar->HasAbilityBonusOption("Trait_Tough")) << "the unit ability came as a modifier instance";
    // Of the three modifiers the two of type Player act on the player, and the Unit one stays on
    // the champion, which makes one instance.
    EXPECT_EQ(CountInstances(*scholar), 1u);

    // Added again: refused, nothing applied twice.
    EXPECT_EQ(player.AddChampion(scholar.get(), 1, 0, 0), 0);
    EXPECT_EQ(CountInstances(*scholar), 1u);
    EXPECT_EQ(player.GetTechManager()->GetUnlockedCount(), 1);

    // The last argument asks for a quiet joining: the champion is accepted, but its unlocks do not
    // run.
    EXPECT_EQ(player.AddChampion(quiet.get(), 1, 0, 1), 1);
    EXPECT_FALSE(quiet->HasAbilityBonusOption("Trait_Tough")) << "quiet: no unlocks";

    CPlayer holder;
    Join(holder);
    // The kind is set before the champion joins, since AddChampion decides by it whether to run
    // the unlocks. The wanderer is still accepted.
    holder.SetControllerKind(CPlayer::CONTROLLER_CHAMP_NPC);
    EXPECT_EQ(holder.AddChampion(wanderer.get(), 1, 0, 0), 1);
    EXPECT_EQ(holder.GetTechManager()->GetUnlockedCount(), 0);
    EXPECT_EQ(holder.IsImprovementUnlocked(m_Granary.Get()), 0);
    EXPECT_FALSE(wanderer->HasAbilityBonusOption("Trait_Tough"));
    // Taking the instance off takes the ability with it.
    std::vector<COrvaneGameModifierInstance*> instances = scholar->GetModifierInstances();
    ASSERT_EQ(instances.size(), 1u);
    scholar->RemoveTemporaryModifier(instances[0]);
    // The list's reference keeps the instance alive through its removal and is given back
    // afterwards.
    instances[0]->Release();
    EXPECT_FALSE(scholar->HasAbilityBonusOption("Trait_Tough"));
    for (CPlayer* owner : {&player, &holder}) {
        owner->Reset();
    }
}

TEST_F(PlayerChampionUnlocks, SovereignMayFoundTheRealmAndBoundChampionsJoinIt)
{
    UnitPtr<CChampion> sovereign(new CChampion(0, nullptr, nullptr, nullptr));
    UnitPtr<CTestChampion> first(new CTestChampion());
    UnitPtr<CTestChampion> second(new CTestChampion());
    UnitPtr<CTestChampion> unbound(new CTestChampion());
    CPlayer player;
    Join(player);
    ASSERT_TRUE(sovereign->IsSovereign());
    EXPECT_EQ(player.AddChampion(sovereign.get(), 1, 0, 0), 1);
    // GetSovereign hands out a reference, which this pointer takes over and releases.
    SmartPtr<CBasicGameObject> held;
    held.Attach(player.GetSovereign());
    EXPECT_EQ(held.Get(), sovereign.get());
    EXPECT_TRUE(sovereign->CanPerformActionByItself(ACTION_FOUND_REALM));

    // Outside a campaign, and in one whose champions are not bound, a
    // champion stays on its own.
    player.AddChampion(unbound.get(), 1, 0, 0);
    CCampaignContext campaign;
    campaign.m_Bound = false;
    // The context stays installed from here on, so setting m_Bound below is enough to change the
    // rule. Each setting gets a new champion, because joining the army happens in AddChampion.
    SetGameContext(&campaign);
    player.AddChampion(first.get(), 1, 0, 0);
    EXPECT_FALSE(unbound->IsInArmy());
    EXPECT_FALSE(first->IsInArmy());

    campaign.m_Bound = true;
    player.AddChampion(second.get(), 1, 0, 0);
    // The army is identified by its leading unit, here the sovereign itself.
    EXPECT_EQ(second->GetArmy(), sovereign.get());
    player.Reset();
    // The army link is undone by hand while both units still exist.
    second->LeaveArmy();
}
