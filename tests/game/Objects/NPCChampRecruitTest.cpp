#include "game/Objects/NPCChamp.h"

#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/ArmyTestWorld.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// The sample game; wandering champions belong to its champion-NPC player.
class NPCChampRecruitTest : public CArmyTestWorld
{
protected:
    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_NpcOwner = m_World->GetFirstChampNPCPlayerIndex();
        ASSERT_GE(m_NpcOwner, 0);
        // A human player joins the computer players of the sample game:
        // only humans pay and must be near.
        m_Human = m_World->AddPlayer(new CPlayer());
        ASSERT_GE(m_Human, 0);
        // The sample champions ask for a spawn rating of 1, which players
        // gain by research.
        for (int32_t player : {m_Human, COMPUTER}) {
            m_World->GetPlayer(player)->AdjustAbility("A_NPCSpawnRating", 1.0f);
        }
    }

    void SetGold(int32_t player, int32_t gold)
    {
        m_World->GetPlayer(player)->SetResourceAmount("Gold", float(gold), 1);
    }
    float Gold(int32_t player) const { return m_World->GetPlayer(player)->GetResourceAmount("Gold"); }

    // A wandering champion of the type on the tile.
    SmartPtr<CNPCChamp> MakeWanderer(const char* typeName, int32_t x, int32_t y)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(typeName));
        EXPECT_TRUE(type) << typeName;
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_NPC_CHAMPION, m_NpcOwner, typeName, x, y,
                                               type.Get(), 1, 1, -1, -1, -1));
        SmartPtr<CNPCChamp> wanderer(dynamic_cast<CNPCChamp*>(made.Get()));
        EXPECT_TRUE(wanderer) << typeName;
        return wanderer;
    }

    static constexpr int32_t COMPUTER = 0;
    int32_t m_NpcOwner = -1;
    int32_t m_Human = -1;
};

// A bare type, held for one case: no stats, so no power rating; only the
// talent prices it.
class CTalentType
{
public:
    CTalentType(const char* talent, const char* overrideCost, const char* freeRecruit) : m_Type(new CUnitType())
    {
        m_Type->AddRef();
        m_Type->SetInternalName("TestWanderer", 1);
        m_Type->SetField("RaceType", "Race_Fenling");
        m_Type->SetField("NPCTalentValue", talent);
        m_Type->SetField("NPCRecruitCostOverride", overrideCost);
        m_Type->SetField("NPCFreeRecruit", freeRecruit);
        m_Type->SetField("NPCRecruitmentText", "Join for %d gold");
        m_Type->SetNPCRecruitmentTextWhenFree("Joins for nothing");
    }
    ~CTalentType()
    {
        m_Type->SetKeepAlive(0);
        m_Type->Release();
    }
    CTalentType(const CTalentType&) = delete;
    CTalentType& operator=(const CTalentType&) = delete;
    CUnitType* Get() const { return m_Type; }

private:
    CUnitType* m_Type;
};
} // namespace

// (10 x (0 + 100 x talent) + 100) / charisma x the ability factor, with the
// sample constants; charisma below 1 counts as 1, and figures that would
// make the price negative (or wrap round) count as 0.
TEST_F(NPCChampRecruitTest, RecruitCostFollowsCharismaAbilityAndRace)
{
    COrvaneDefs* defs = GetGlobalDefs();
    ASSERT_NE(defs, nullptr);
    SOrvaneRuleValues& rules = *defs;
    const float sameRace = rules.NPCSameRaceRecruitMultiplier;
    const int32_t talentMultiplier = rules.NPCRecruitValueMultiplier_Talent;
    rules.NPCSameRaceRecruitMultiplier = 0.5f;
    struct SCase
    {
        const char* name;
        const char* talent;
        const char* overrideCost;
        const char* freeRecruit;
        int32_t talentConstant;
        int32_t charisma;
        float ability;
        const char* race;
        int32_t cost;
    };
    const SCase cases[] = {
        {"charisma 1", "2", "-1", "0", 100, 1, 0.0f, "", 2100},
        {"charisma 0 is 1", "2", "-1", "0", 100, 0, 0.0f, "", 2100},
        {"negative charisma is 1", "2", "-1", "0", 100, -4, 0.0f, "", 2100},
        {"charisma 4 truncates", "2", "-1", "0", 100, 4, 0.0f, "", 525},
        {"ability 50", "2", "-1", "0", 100, 1, 50.0f, "", 3150},
        {"ability below -100 is free", "2", "-1", "0", 100, 1, -300.0f, "", 0},
        {"same race, any case, pays half", "2", "-1", "0", 100, 4, 0.0f, "race_fenling", 262},
        {"another race pays in full", "2", "-1", "0", 100, 4, 0.0f, "Race_Human", 525},
        {"negative talent counts as 0", "-7", "-1", "0", 100, 1, 0.0f, "", 100},
        {"negative constant counts as 0", "2", "-1", "0", -100, 1, 0.0f, "", 100},
        {"override", "2", "40", "0", 100, 1, 0.0f, "", 40},
        {"negative override is free", "2", "-7", "0", 100, 1, 0.0f, "", 0},
        {"free recruit", "2", "40", "1", 100, 1, 0.0f, "", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        rules.NPCRecruitValueMultiplier_Talent = c.talentConstant;
        CTalentType type(c.talent, c.overrideCost, c.freeRecruit);
        UnitPtr<CNPCChamp> wanderer(new CNPCChamp(1, type.Get(), nullptr, nullptr));
        ASSERT_EQ(wanderer->GetPowerRating(0, 1), 0u);
        EXPECT_EQ(wanderer->GetRecruitCost(c.charisma, c.ability, c.race), c.cost);
    }
    rules.NPCSameRaceRecruitMultiplier = sameRace;
    rules.NPCRecruitValueMultiplier_Talent = talentMultiplier;
}

// The text of the price: the type's recruitment text with the price, or
// the free text for a free recruit whoever asks.
TEST_F(NPCChampRecruitTest, RecruitCostTextNamesThePrice)
{
    const CPlayer* player = m_World->GetPlayer(COMPUTER);
    CTalentType priced("2", "40", "0");
    CTalentType free("2", "40", "1");
    UnitPtr<CNPCChamp> pricedChampion(new CNPCChamp(1, priced.Get(), nullptr, nullptr));
    UnitPtr<CNPCChamp> freeChampion(new CNPCChamp(1, free.Get(), nullptr, nullptr));
    EXPECT_STREQ(pricedChampion->GetRecruitCostText(player, 0), "Join for 40 gold");
    EXPECT_STREQ(pricedChampion->GetRecruitCostText(player, 1), "Joins for nothing");
    EXPECT_STREQ(freeChampion->GetRecruitCostText(player, 0), "Joins for nothing");
    EXPECT_EQ(freeChampion->GetRecruitCostText(nullptr, 0), nullptr);
}

// Recruiting pays the champion's price and its recruitable companions',
// hands them to the recruiter and keeps the companions in the champion's
// army; the party's other members leave play. A second recruitment changes
// nothing; a computer player pays nothing.
TEST_F(NPCChampRecruitTest, RecruitTakesTheChampionAndItsWanderingCompanions)
{
    for (const bool human : {true, false}) {
        SCOPED_TRACE(human ? "human" : "computer");
        const int32_t recruiter = human ? m_Human : COMPUTER;
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        SmartPtr<CNPCChamp> leader = MakeWanderer("NPC_Hero_Maelis", x, y);
        SmartPtr<CNPCChamp> companion = MakeWanderer("NPC_Hermit", x, y);
        UnitRef wolf = MakeUnit(m_NpcOwner, x, y, "Monster_Wolf");
        ASSERT_TRUE(leader && companion && wolf);
        ASSERT_EQ(leader->AddArmyMember(companion.Get(), 1), 1);
        ASSERT_EQ(leader->AddArmyMember(wolf.Get(), 1), 1);
        UnitRef scout = MakeUnit(recruiter, x + 1, y);
        ASSERT_TRUE(scout);

        CPlayer* player = m_World->GetPlayer(recruiter);
        const int32_t cost = leader->GetRecruitCostFor(player, 0);
        const int32_t partyCost = leader->GetRecruitCostFor(player, 1);
        ASSERT_GT(cost, 0);
        EXPECT_EQ(partyCost, cost + companion->GetRecruitCostFor(player, 0));
        SetGold(recruiter, partyCost + 10);
        std::string tooltip;
        ASSERT_EQ(leader->CheckRecruitable(recruiter, nullptr, &tooltip, nullptr), 1) << tooltip;
        ASSERT_EQ(leader->RequestRecruit(recruiter), 1);
        DeliverEvents();

        EXPECT_TRUE(leader->IsRecruited());
        EXPECT_EQ(leader->GetOwner(), recruiter);
        // The price quoted with the party: each recruitable companion pays
        // its own way.
        EXPECT_FLOAT_EQ(Gold(recruiter), float(human ? 10 : partyCost + 10));
        EXPECT_TRUE(companion->IsRecruited());
        EXPECT_EQ(companion->GetOwner(), recruiter);
        EXPECT_FALSE(companion->IsDestroyed());
        EXPECT_EQ(companion->GetArmy(), leader.Get());
        EXPECT_TRUE(wolf->IsDestroyed());
        EXPECT_EQ(leader->GetArmyMemberCount(), 1u);

        const float gold = Gold(recruiter);
        EXPECT_EQ(leader->Recruit(recruiter), 0);
        EXPECT_FLOAT_EQ(Gold(recruiter), gold);
    }
}

// The checks in their order, each with its reason.
TEST_F(NPCChampRecruitTest, CheckRecruitableGivesTheReason)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CNPCChamp> wanderer = MakeWanderer("NPC_Hermit", x, y);
    ASSERT_TRUE(wanderer);
    CPlayer* human = m_World->GetPlayer(m_Human);
    std::string tooltip;
    std::string message;

    // Below the champion's spawn rating: research first.
    human->AdjustAbility("A_NPCSpawnRating", -1.0f);
    EXPECT_EQ(wanderer->CheckRecruitable(m_Human, nullptr, &tooltip, &message), 0);
    EXPECT_NE(tooltip.find("Research"), std::string::npos) << tooltip;
    human->AdjustAbility("A_NPCSpawnRating", 1.0f);

    // Nobody of the player near: too far.
    EXPECT_EQ(wanderer->CheckRecruitable(m_Human, nullptr, &tooltip, &message), 0);
    EXPECT_NE(message.find("too far"), std::string::npos) << message;

    // Near, but poor.
    UnitRef scout = MakeUnit(m_Human, x + 1, y);
    const int32_t cost = wanderer->GetRecruitCostFor(human, 1);
    ASSERT_GT(cost, 0);
    SetGold(m_Human, cost - 1);
    EXPECT_EQ(wanderer->CheckRecruitable(m_Human, nullptr, &tooltip, &message), 0);
    EXPECT_NE(tooltip.find(std::to_string(cost)), std::string::npos) << tooltip;

    // A computer player needs neither nearness nor gold.
    ASSERT_EQ(m_World->GetPlayer(COMPUTER)->IsHuman(), 0);
    SetGold(COMPUTER, 0);
    EXPECT_EQ(wanderer->CheckRecruitable(COMPUTER, nullptr, &tooltip, &message), 1);

    // Gold enough; a recruiting unit given must stand next to it.
    SetGold(m_Human, cost);
    EXPECT_EQ(wanderer->CheckRecruitable(m_Human, nullptr, &tooltip, &message), 1);
    EXPECT_EQ(wanderer->CheckRecruitable(m_Human, scout.Get(), &tooltip, &message), 1);
    scout->SetTilePosition(x + 2, y, 0.0f, 0.0f, true);
    EXPECT_EQ(wanderer->CheckRecruitable(m_Human, scout.Get(), &tooltip, &message), 0);

    // A party member is recruited with its leader only.
    SmartPtr<CNPCChamp> leader = MakeWanderer("NPC_Hero_Maelis", x, y);
    ASSERT_EQ(leader->AddArmyMember(wanderer.Get(), 1), 1);
    EXPECT_EQ(wanderer->CheckRecruitable(m_Human, nullptr, &tooltip, &message), 0);
    EXPECT_NE(tooltip.find("leader"), std::string::npos) << tooltip;
}

// The recruit action (7): a wanderer has it in place of exploring; the
// validation is the recruit check; a computer player's action recruits at
// once, the local player's opens the choice; once recruited the champion
// explores again and recruits no more.
TEST_F(NPCChampRecruitTest, TheRecruitActionRunsTheRecruitCheckAndOrder)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CNPCChamp> wanderer = MakeWanderer("NPC_Hermit", x, y);
    UnitRef militia = MakeUnit(m_Human, x + 1, y);
    ASSERT_TRUE(wanderer && militia);
    m_World->LocalPlayerIndex = m_Human;
    EXPECT_TRUE(wanderer->CanPerformActionByItself(CUnit::ACTION_RECRUIT_CHAMPION));
    EXPECT_FALSE(wanderer->CanPerformActionByItself(CUnit::ACTION_AUTO_EXPLORE));

    struct SCase { const char* name; CUnit* unit; int32_t player; int32_t gold; int32_t valid; };
    const SCase cases[] = {
        {"a human without the gold", wanderer.Get(), m_Human, 0, 0},
        {"a human with the gold", wanderer.Get(), m_Human, 100000, 1},
        {"a computer player without gold", wanderer.Get(), COMPUTER, 0, 1},
        {"a unit that is no wanderer", militia.Get(), m_Human, 100000, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetGold(c.player, c.gold);
        std::string text;
        EXPECT_EQ(c.unit->ValidateActionAtOwnTile(CUnit::ACTION_RECRUIT_CHAMPION, 0, 1, &text, c.player, 0, nullptr),
                  c.valid);
    }

    // The local player chooses in the popup: nothing is posted yet.
    SetGold(m_Human, 100000);
    EXPECT_EQ(wanderer->PerformUnitAction(CUnit::ACTION_RECRUIT_CHAMPION, 0, m_Human), 1);
    DeliverEvents();
    EXPECT_FALSE(wanderer->IsRecruited());

    EXPECT_EQ(wanderer->PerformUnitAction(CUnit::ACTION_RECRUIT_CHAMPION, 0, COMPUTER), 1);
    DeliverEvents();
    EXPECT_TRUE(wanderer->IsRecruited());
    EXPECT_EQ(wanderer->GetOwner(), COMPUTER);
    EXPECT_FALSE(wanderer->CanPerformActionByItself(CUnit::ACTION_RECRUIT_CHAMPION));
    EXPECT_TRUE(wanderer->CanPerformActionByItself(CUnit::ACTION_AUTO_EXPLORE));
}
