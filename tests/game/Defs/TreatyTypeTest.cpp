/*
 * Checks treaty types and the treaties that players sign with them. The fixture loads the treaty
 * data file together with three sample types, then adds two players holding 100 and 200 gold. The
 * tests go from the loaded types, with their kinds, bounds, hints and formulas, to signed
 * treaties: how long they are kept, what they pay at the end of a turn, how they are saved, and
 * what a player thinks an offer is worth. Types and treaties are reference counted, so those
 * handed to a test are released there, by a smart pointer or by hand.
 */
#include "game/Defs/TreatyType.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/Data/ValueCalculator.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Map/MapSettings.h"
#include "game/Player/Player.h"
#include "game/Player/Treaty.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// A gift of a tenth of the partner's gold every turn for three turns, and a
// lasting pact that the holder's relations bound.
const char* const TEST_TREATIES = R"(<Treaties>
	<Treaty InternalName="GoldGift">
		<DisplayName>Gold Gift</DisplayName>
		<Duration>3</Duration>
		<Calculate InternalName="IncomeBonus">
			<Expression>[PartnerGold] * 0.1</Expression>
		</Calculate>
		<Calculate InternalName="PartnerGold">
			<Expression>[ResourceTypeA:Gold] * 1</Expression>
			<ValueOwner>Player_2</ValueOwner>
		</Calculate>
	</Treaty>
	<Treaty InternalName="Friendship">
		<Duration>-1</Duration>
		<MinimumRelations>[RELATIONS_NEUTRAL]</MinimumRelations>
		<MaximumRelations>RELATIONS_CLOSE</MaximumRelations>
		<SetRelations>7</SetRelations>
		<Units>hearts</Units>
		<AIData InternalName="Friendship_AI_General">
			<AIPersonality>AI_General</AIPersonality>
			<AIPriority>6</AIPriority>
			<AIAtWarMultiplier>2</AIAtWarMultiplier>
		</AIData>
	</Treaty>
	<Treaty InternalName="Orphan">
		<MatchingTreatyType>NoSuchTreaty</MatchingTreatyType>
	</Treaty>
</Treaties>)";

// The amounts of gold differ on purpose: a tenth of the partner's gold is 20 for the first player
// and 10 for the second, so a formula bound to the wrong side gives a visibly different figure.
class TreatyTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_Gold = m_Definitions.AddResource("Gold", {1, 0});
        // The sample is loaded after the data file and before EndLoadAllTreatyTypes, so the types
        // of both are finished together.
        for (const std::string& text : {ReadDataFile("Treaties.xml"), std::string(TEST_TREATIES)}) {
            ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "Treaties.xml", nullptr, nullptr, 0), S_OK);
        }
        ASSERT_EQ(EndLoadAllTreatyTypes(), 1);
        m_First = Add(100.0f);
        m_Second = Add(200.0f);
    }

    void TearDown() override
    {
        // The world goes before the types, because its players may still hold treaties that refer
        // to them.
        WorldTest::TearDown();
        UnloadAllTreatyTypes();
    }

    CPlayer* Add(float gold)
    {
        auto* player = new CPlayer();
        // The index comes from the world, and the player is told it here; the tests name the other
        // party of a treaty by this index.
        player->SetPlayerIndex(m_World->AddPlayer(player));
        player->AdjustResourceOfType(m_Gold, gold, 0, 0.0f, 0);
        return player;
    }

    static SmartPtr<CTreatyType> Type(const char* name)
    {
        SmartPtr<CTreatyType> type;
        type.Attach(FindTreatyTypeByName(name));
        // A name that is not found is reported here but does not stop the test, as the function
        // returns a value. Callers that go on to use the pointer assert it themselves where that
        // matters.
        EXPECT_TRUE(type) << name;
        return type;
    }

    CTestPlayerDefinitions m_Definitions;
    CResourceType* m_Gold = nullptr;
    CPlayer* m_First = nullptr;
    CPlayer* m_Second = nullptr;
};
} // namespace

TEST_F(TreatyTest, SampleTypesTakeTheirKindsFormulasAndDurations)
{
    // Ten types come from the data file and three from the sample above.
    EXPECT_EQ(GetTreatyTypeCount(), 13);
    // A duration of -1 lasts without end, 0 is not kept after signing, and a positive number
    // counts turns. The pact is looked up in lower case, although its name is written with
    // capitals elsewhere, because the search ignores letter case.
    const struct
    {
        const char* name;
        int32_t kind;
        int32_t duration;
        const char* formula;
    } cases[] = {
        {"TradeTreaty", CTreatyType::KIND_TRADE, -1, "IncomeBonus"},
        {"TechTreaty", CTreatyType::KIND_TECH, -1, "ResearchPointsBonus"},
        {"AllianceTreaty", CTreatyType::KIND_ALLIANCE, 0, nullptr},
        {"PeaceTreaty", CTreatyType::KIND_PEACE, 0, nullptr},
        {"non-aggression pact", CTreatyType::KIND_NON_AGGRESSION, -1, nullptr},
        {"TradeRouteTreaty", CTreatyType::KIND_TRADE_ROUTE, -1, nullptr},
        {"OfferSurrenderTreaty", CTreatyType::KIND_OFFER_SURRENDER, 0, nullptr},
        {"DemandSurrenderTreaty", CTreatyType::KIND_DEMAND_SURRENDER, 0, nullptr},
        {"GiveTributeTreaty", CTreatyType::KIND_GIVE_TRIBUTE, 3, "TributeToOthers"},
        {"ReceiveTributeTreaty", CTreatyType::KIND_RECEIVE_TRIBUTE, 3, "TributeFromOthers"},
        {"GoldGift", CTreatyType::KIND_NONE, 3, "IncomeBonus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTreatyType> type = Type(c.name);
        ASSERT_TRUE(type);
        EXPECT_EQ(type->GetKind(), c.kind);
        EXPECT_EQ(type->GetDuration(), c.duration);
        // An assert, since the formula is used right below: a type must have one exactly when the
        // table names one.
        ASSERT_EQ(type->GetValueCalculator() != nullptr, c.formula != nullptr);
        if (c.formula != nullptr) {
            // The formula is the one no other names; the other is its operand.
            EXPECT_STREQ(type->GetValueCalculator()->GetInternalName(), c.formula);
            EXPECT_EQ(type->GetValueCalculator()->GetChildren().size(), 1u);
        }
    }
    SmartPtr<CTreatyType> friendship = Type("Friendship");
    // Level names, bracketed or not, set the bounds; a number is no name.
    EXPECT_EQ(friendship->GetSetRelations(), -1);
    // The bounds are 6 and 9 and both belong to the allowed range. Taken as unsigned, -1 becomes a
    // huge number above the maximum.
    EXPECT_FALSE(friendship->IsRelationLevelAllowed(5));
    EXPECT_TRUE(friendship->IsRelationLevelAllowed(6));
    EXPECT_TRUE(friendship->IsRelationLevelAllowed(9));
    EXPECT_FALSE(friendship->IsRelationLevelAllowed(-1)) << "compared unsigned";
    SmartPtr<CTreatyType> peace = Type("PeaceTreaty");
    EXPECT_TRUE(peace->IsRelationLevelAllowed(2));
    EXPECT_FALSE(peace->IsRelationLevelAllowed(3));
    EXPECT_STREQ(peace->GetAIOfferTopic(), "Talk_RequestPeace");
}

// What the computer players and the diplomacy screen ask of a type: its
// kind tests, the other side's kind, the relation bounds, the AI hints and
// the value line.
TEST_F(TreatyTest, TypesAnswerTheirKindsPartnersBoundsHintsAndValueText)
{
    // The matching kind also serves as the expected answer of the kind test: -1 stands for both no
    // partner and a test that fails.
    struct SCase { const char* name; bool (CTreatyType::*test)() const; int32_t matchingKind; };
    // Some kinds are their own counterpart, while demanding matches offering a surrender and
    // giving matches receiving tribute. Orphan names a partner type that does not exist, which
    // must give -1.
    const SCase cases[] = {
        {"TechTreaty", &CTreatyType::IsTechTreaty, CTreatyType::KIND_TECH},
        {"AllianceTreaty", &CTreatyType::IsAllianceTreaty, CTreatyType::KIND_ALLIANCE},
        {"Non-Aggression Pact", &CTreatyType::IsNonAggressionPact, CTreatyType::KIND_NON_AGGRESSION},
        {"DemandSurrenderTreaty", &CTreatyType::IsDemandSurrenderTreaty, CTreatyType::KIND_OFFER_SURRENDER},
        {"GiveTributeTreaty", &CTreatyType::IsGiveTributeTreaty, CTreatyType::KIND_RECEIVE_TRIBUTE},
        {"Orphan", &CTreatyType::IsTradeTreaty, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTreatyType> type = Type(c.name);
        ASSERT_TRUE(type);
        EXPECT_EQ((type.Get()->*c.test)(), c.matchingKind != -1);
        EXPECT_EQ(type->GetMatchingTreatyKind(), c.matchingKind);
    }

    SmartPtr<CTreatyType> friendship = Type("Friendship");
    EXPECT_EQ(friendship->GetMinimumRelations(), 6);
    EXPECT_EQ(friendship->GetMaximumRelations(), 9);
    EXPECT_EQ(friendship->GetUnitsText(), "hearts");
    // The hint is found although the letter case differs from the definition.
    EXPECT_FLOAT_EQ(friendship->GetAIPersonalityValue("ai_general"), 6.0f);
    // The war flag applies the hint's multiplier: priority 6 * 2 = 12.
    EXPECT_FLOAT_EQ(friendship->GetAIHintValue("AI_General", true, false), 12.0f);
    EXPECT_FLOAT_EQ(friendship->GetAIPersonalityValue("AI_Builder"), 1.0f) << "no hint: the neutral priority";
    EXPECT_FALSE(friendship->IsAvailableBetween(m_First, m_Second)) << "the two have not met";
    // GoldGift states no relation bounds, so the same two players may sign it; without a partner
    // it is refused.
    EXPECT_TRUE(Type("GoldGift")->IsAvailableBetween(m_First, m_Second));
    EXPECT_FALSE(Type("GoldGift")->IsAvailableBetween(m_First, nullptr));

    // A tenth of the partner's 200 gold (a whole number shows no decimals)
    // and no unit word; the registered type keeps no binding of its own.
    std::string text;
    EXPECT_TRUE(FormatTreatyValueText(text, Type("GoldGift").Get(), m_First, m_Second));
    // The space before the unit word stays even though this type has none.
    EXPECT_EQ(text, "20 ");
    EXPECT_TRUE(FormatTreatyValueText(text, Type("TradeTreaty").Get(), m_First, m_Second));
    EXPECT_NE(text.find(" gold"), std::string::npos) << text;
    // The text still holds the previous value at this point; a failed call must empty it, not
    // leave it behind.
    EXPECT_FALSE(FormatTreatyValueText(text, friendship.Get(), m_First, m_Second)) << "no formula";
    EXPECT_EQ(text, "");
    EXPECT_FALSE(FormatTreatyValueText(text, Type("GoldGift").Get(), m_First, nullptr));
}

TEST_F(TreatyTest, DurationsDecideWhatIsKeptAndWhenItEnds)
{
    m_World->TurnNumber = 10;
    // Expiry is the signing turn plus the duration, 10 + 3 = 13, and 13 itself still counts. A
    // lasting treaty keeps -1 and never passes that test.
    const struct
    {
        const char* name;
        bool kept;
        int32_t expiry;
    } cases[] = {{"PeaceTreaty", false, 0}, {"TradeTreaty", true, -1}, {"GoldGift", true, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTreatyType> type = Type(c.name);
        // Signing a peace treaty succeeds with 1 although nothing is kept, which is why it can be
        // signed again at once.
        ASSERT_EQ(m_First->AddTreaty(m_Second, type.Get(), 1), 1);
        EXPECT_EQ(m_First->HasActiveTreaty(m_Second->GetPlayerIndex(), c.name), c.kept);
        EXPECT_EQ(m_First->AddTreaty(m_Second, type.Get(), 1), c.kept ? 0 : 1) << "a held name is not signed twice";
        std::vector<CTreaty*> treaties;
        m_First->GetTreaties(treaties);
        if (c.kept) {
            ASSERT_FALSE(treaties.empty());
            EXPECT_EQ(treaties.back()->GetExpiryTurn(), c.expiry);
            EXPECT_EQ(treaties.back()->GetName(), std::string(c.name) + "_1");
            EXPECT_FALSE(treaties.back()->IsEndedAt(13));
            EXPECT_EQ(treaties.back()->IsEndedAt(14), c.expiry != -1);
        }
        for (CTreaty* treaty : treaties) {
            // GetTreaties hands out a reference with each treaty.
            treaty->Release();
        }
    }
    // A war ends every treaty with the target.
    m_First->RequestDeclareWarOn(m_Second->GetPlayerIndex(), 1);
    EXPECT_FALSE(m_First->HasTreatyWith(m_Second->GetPlayerIndex()));
}

TEST_F(TreatyTest, FiguresArePaidAtTheNextEndOfTurnUntilTheTreatyEnds)
{
    m_World->TurnNumber = 10;
    SmartPtr<CTreatyType> gift = Type("GoldGift");
    // SignTreaty works for both sides, as the second player's figure below shows, while AddTreaty
    // in the other tests is called on one player.
    ASSERT_EQ(SignTreaty(m_First, m_Second, gift.Get()), 1);
    // Signed, the figure stands at a tenth of the partner's gold; nothing
    // is paid before the turn ends.
    EXPECT_FLOAT_EQ(m_First->GetIncomeBonus(), 20.0f);
    EXPECT_FLOAT_EQ(m_Second->GetIncomeBonus(), 10.0f);
    EXPECT_FLOAT_EQ(m_First->GetResourceAmount("Gold"), 100.0f);

    // Each end of turn pays the figure that stood before it and computes the
    // next; the gift signed on turn 10 lasts through turn 13.
    for (int32_t turn = 10; turn <= 14; ++turn) {
        SCOPED_TRACE(turn);
        m_World->TurnNumber = turn;
        const float before = m_First->GetResourceAmount("Gold");
        // Both values are read before RunBetweenTurns, which pays this figure and then replaces
        // it.
        const float figure = m_First->GetIncomeBonus();
        EXPECT_GT(figure, 0.0f);
        m_World->RunBetweenTurns(nullptr);
        // A tolerance is used because the gold is a sum of floating point tenths.
        EXPECT_NEAR(m_First->GetResourceAmount("Gold"), before + figure, 0.001f);
        EXPECT_EQ(m_First->HasTreatyWith(m_Second->GetPlayerIndex()), turn < 14);
    }
    EXPECT_FLOAT_EQ(m_First->GetIncomeBonus(), 0.0f);
    const float after = m_First->GetResourceAmount("Gold");
    m_World->TurnNumber = 15;
    m_World->RunBetweenTurns(nullptr);
    EXPECT_FLOAT_EQ(m_First->GetResourceAmount("Gold"), after) << "an ended treaty pays nothing more";
}

TEST_F(TreatyTest, RelationsAndTreatiesRoundTripInThePlayerRecord)
{
    m_World->TurnNumber = 4;
    m_First->SetRelationLevel(m_Second->GetPlayerIndex(), 7);
    // No player has index 5 in this world; relations are kept by index, so the level must be saved
    // all the same. Level 2 reads as war after loading.
    m_First->SetRelationLevel(5, 2);
    SmartPtr<CTreatyType> gift = Type("GoldGift");
    SmartPtr<CTreatyType> trade = Type("TradeTreaty");
    ASSERT_EQ(m_First->AddTreaty(m_Second, gift.Get(), 1), 1);
    ASSERT_EQ(m_First->AddTreaty(m_Second, trade.Get(), 1), 1);

    const std::vector<uint8_t> bytes = SaveToBytes(*m_First, CPlayer::SAVE_VERSION);
    CPlayer loaded;
    // The loaded player is never added to the world, so it has to be told which index it stands
    // for.
    loaded.SetPlayerIndex(m_First->GetPlayerIndex());
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    loaded.OnGameLoaded();
    // Written again, read and written once more: the same bytes (the first
    // record differs only in the restored flag a load sets).
    const std::vector<uint8_t> written = SaveToBytes(loaded, CPlayer::SAVE_VERSION);
    EXPECT_EQ(written.size(), bytes.size());
    CPlayer again;
    again.SetPlayerIndex(m_First->GetPlayerIndex());
    ASSERT_EQ(LoadFromBytes(again, written), 1);
    EXPECT_EQ(SaveToBytes(again, CPlayer::SAVE_VERSION), written);
    EXPECT_FLOAT_EQ(loaded.GetRelationLevelWith(m_Second->GetPlayerIndex()), 7.0f);
    EXPECT_TRUE(loaded.IsAtWarWith(5));
    EXPECT_TRUE(loaded.HasActiveTreaty(m_Second->GetPlayerIndex(), "GoldGift"));
    std::vector<CTreaty*> treaties;
    ASSERT_TRUE(loaded.GetTreaties(treaties));
    // The loaded treaty finds its parties in the world by index and its
    // formula reads the partner again: the holder's figure grows by 20.
    EXPECT_EQ(treaties.front()->UpdateTurn(5, 1, 0, 0), 1);
    for (CTreaty* treaty : treaties) {
        treaty->Release();
    }
    EXPECT_FLOAT_EQ(m_First->GetIncomeBonus(), 40.0f);

    // A cut record is refused whole.
    CTestLog log;
    CPlayer cut;
    // Removing the last 200 bytes makes the record end too early; the load must return 0 and log
    // an error.
    EXPECT_EQ(LoadFromBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 200)), 0);
    EXPECT_GE(log.Count("ERROR: "), 1u);
}

TEST_F(TreatyTest, WorthFollowsThePowerRatingsOrTheFormula)
{
    m_World->TurnNumber = 10;
    m_First->SetPowerRating(100);
    // The first player's power stays at 100 and the other side's changes. Tribute therefore
    // appears twice: against 20 the first player is five times as strong and wants none, which
    // gives -1, and against 400 it is four times weaker. The gift's worth is 1.2 * 20 = 24, from a
    // tenth of 200 gold.
    const struct
    {
        const char* name;
        uint32_t otherPower;
        float worth;
    } cases[] = {
        {"Non-Aggression Pact", 50, 100.0f},
        {"AllianceTreaty", 50, 100.0f},   // it sets relations
        {"ReceiveTributeTreaty", 50, 100.0f},
        {"ReceiveTributeTreaty", 20, -1.0f},   // far stronger: no tribute wanted
        {"DemandSurrenderTreaty", 20, 100.0f},
        {"GiveTributeTreaty", 50, 150.0f},
        {"GiveTributeTreaty", 400, 100.0f},   // far weaker
        {"OfferSurrenderTreaty", 50, 100.0f * 1.5f * 7.5f / 2.1f},
        {"GoldGift", 50, 1.2f * 0.1f * 200.0f},   // the formula over the partner's gold
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.otherPower));
        m_Second->SetPowerRating(c.otherPower);
        SmartPtr<CTreatyType> type = Type(c.name);
        EXPECT_NEAR(m_First->GetTreatyPerceivedValue(type.Get(), m_Second), c.worth, 0.01f);
    }
    EXPECT_FLOAT_EQ(m_First->GetTreatyPerceivedValue(nullptr, m_Second), 0.0f);
    // A war with the local player this year doubles a tribute's worth.
    m_World->LocalPlayerIndex = m_Second->GetPlayerIndex();
    m_Second->SetPowerRating(50);
    ASSERT_EQ(m_First->RequestDeclareWarOn(m_Second->GetPlayerIndex(), 1), 1);
    EXPECT_NEAR(m_First->GetTreatyPerceivedValue(Type("GiveTributeTreaty").Get(), m_Second), 300.0f, 0.01f);
    // The listed type keeps no binding to the players asked about.
    EXPECT_DOUBLE_EQ(Type("GoldGift")->GetLastValue(), 0.0);
}

TEST_F(TreatyTest, ASurrenderIsWorthLessTheReadierTheOpponentsAreToSurrender)
{
    m_World->TurnNumber = 10;
    m_First->SetPowerRating(100);
    m_Second->SetPowerRating(50);
    auto* settings = new CMapSettings();
    // This reference is the test's own. The world is given a bare pointer, which is cleared again
    // before the release at the end so that it does not point at a freed object.
    settings->AddRef();
    m_World->MapSettings = settings;
    for (int32_t threshold = 0; threshold <= 3; ++threshold) {
        SCOPED_TRACE(threshold);
        settings->SetOpponentSurrenderThreshold(threshold);
        // The added 0.1 keeps the divisor above 0 for threshold 0. The worth falls from 11250 at 0
        // to about 1023, 536 and 363; the value at 2 equals the one the previous test expects
        // without map settings.
        EXPECT_NEAR(m_First->GetTreatyPerceivedValue(Type("OfferSurrenderTreaty").Get(), m_Second),
                    100.0f * 1.5f * 7.5f / (float(threshold) + 0.1f), 0.01f);
        // Tribute does not depend on the threshold, so its worth must stay at 150 throughout.
        EXPECT_NEAR(m_First->GetTreatyPerceivedValue(Type("GiveTributeTreaty").Get(), m_Second), 150.0f, 0.01f);
    }
    m_World->MapSettings = nullptr;
    settings->Release();
}

TEST_F(TreatyTest, TreatiesAreFoundByTheNameOfTheirValueFormula)
{
    m_World->TurnNumber = 10;
    for (const char* name : {"TradeTreaty", "GoldGift", "TechTreaty"}) {
        ASSERT_EQ(m_First->AddTreaty(m_Second, Type(name).Get(), 1), 1) << name;
    }
    // The expected types stand in signing order. The match is exact, unlike the search for a type
    // by name, and a null name finds nothing.
    const struct
    {
        const char* valueName;
        std::vector<std::string> types;
    } cases[] = {
        {"IncomeBonus", {"TradeTreaty", "GoldGift"}},
        {"ResearchPointsBonus", {"TechTreaty"}},
        {"incomebonus", {}},     // letter case counts
        {"PartnerIncome", {}},   // a formula the value reads is not the value
        {nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valueName != nullptr ? c.valueName : "null");
        std::vector<CTreaty*> treaties;
        m_First->GetTreatiesByValueName(c.valueName, treaties);
        std::vector<std::string> types;
        for (CTreaty* treaty : treaties) {
            // The type's name is copied before the release, after which the treaty may no longer
            // be used here.
            types.emplace_back(treaty->GetType()->GetInternalName());
            treaty->Release();
        }
        EXPECT_EQ(types, c.types);
    }
}
