// A unit type's card over the install's layouts: the stats a group trains
// with shown per troop times the troops, the screen's warning and note, the
// limit of a limited type, the key with and without a grouping, and the
// one rebuild a screen asks for.
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"

#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "tests/game/Screens/InfoCards/DefinitionCardTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t UNIT_TYPE_CARD_PLAYER = 0;

class UnitTypeInfoCardTest : public DefinitionCardTest
{
protected:
    void SetUp() override
    {
        DefinitionCardTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Three tooltip stats, the attack an attack stat; a guard of 4 attack
        // a troop, 3 moves and 4 hit points, which the rules' bonuses of a
        // first level raise to 16 a troop.
        auto stat = [](const char* name, const char* shown, const char* extra) {
            return std::string("<UnitStatType InternalName='") + name + "'><DisplayName>" + shown +
                   "</DisplayName><Icon>Icon_" + name + ".png</Icon>" + extra +
                   "<UnitStatGrouping>UnitTypeTooltip</UnitStatGrouping></UnitStatType>";
        };
        ReadXml("<UnitStatTypes>" + stat("UnitStat_HitPoints", "Hit Points", "<DefaultValue>1</DefaultValue>") +
                stat("UnitStat_Moves", "Moves", "<DefaultValue>1</DefaultValue>") +
                stat("UnitStat_Attack", "Attack", "<IsAttackStat>1</IsAttackStat>") + "</UnitStatTypes>");
        const std::string milestone = "<LevelMilestone InternalName='Level1'><Level>1</Level>"
                                      "<UnitStat_HitPoints>4</UnitStat_HitPoints><UnitStat_Attack>4</UnitStat_Attack>"
                                      "<UnitStat_Moves>3</UnitStat_Moves></LevelMilestone>";
        ReadXml("<UnitTypes><UnitType InternalName='Test_Guard'><DisplayName>Guard</DisplayName>" + milestone +
                "</UnitType><UnitType InternalName='Test_Warden'><DisplayName>Warden</DisplayName>"
                "<Description>Keeps the gate.</Description><IsLimitedUnitType>1</IsLimitedUnitType>" +
                milestone + "</UnitType></UnitTypes>");
        ReadXml("<UnitGroupingTypes>"
                "<UnitGroupingType InternalName='Test_Band'><DisplayName>Band</DisplayName>"
                "<TroopCount>5</TroopCount></UnitGroupingType>"
                "<UnitGroupingType InternalName='Test_Single'><DisplayName>Single</DisplayName>"
                "<TroopCount>1</TroopCount></UnitGroupingType></UnitGroupingTypes>");
        ASSERT_NE(FinishLoadingAllDefinitions(), 0);
    }

    static SmartPtr<CUnitType> Type(const char* name)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name));
        EXPECT_TRUE(type) << name;
        return type;
    }

    static SmartPtr<CUnitGroupingType> Grouping(const char* name)
    {
        SmartPtr<CUnitGroupingType> grouping;
        grouping.Attach(FindUnitGroupingType(name));
        EXPECT_TRUE(grouping) << name;
        return grouping;
    }
};
} // namespace

// Attack and hit points add up over a band's troops and read per troop
// times the troops; moves do not. One troop, or none, reads plainly.
TEST_F(UnitTypeInfoCardTest, AGroupShowsItsStatsPerTroopTimesTheTroops)
{
    struct SCase
    {
        const char* grouping;
        const char* key;
        std::vector<std::string> lines;
    };
    const SCase cases[] = {
        {"Test_Band", "Test_Guard_Test_Band",
         {"Title Guard", "Divider", "Stat Hit Points = 16 x 5", "Stat Moves = 3", "Stat Attack = 4 x 5"}},
        {"Test_Single", "Test_Guard_Test_Single",
         {"Title Guard", "Divider", "Stat Hit Points = 16", "Stat Moves = 3", "Stat Attack = 4"}},
        {nullptr, "Test_Guard", {"Title Guard", "Divider", "Stat Hit Points = 16", "Stat Moves = 3", "Stat Attack = 4"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key);
        SmartPtr<CUnitGroupingType> grouping = c.grouping != nullptr ? Grouping(c.grouping) : nullptr;
        CUnitTypeInfoCard card(Type("Test_Guard").Get(), UNIT_TYPE_CARD_PLAYER, grouping.Get());
        EXPECT_EQ(card.GetText(), c.key);
        EXPECT_EQ(Lines(card), c.lines);
        const std::vector<CInfoCardEntryWnd*> rows = Rows();
        for (const CInfoCardEntryWnd* row : rows) {
            EXPECT_EQ(row->GetWidth(), rows.front()->GetWidth());
            EXPECT_GE(row->GetWidth(), 150);
        }
    }
}

// The warning in red under the title, the note, the count of a limited
// type against its cap, the stats and, under a divider, the description.
TEST_F(UnitTypeInfoCardTest, WarningNoteLimitAndDescriptionInTheirPlaces)
{
    Player(UNIT_TYPE_CARD_PLAYER).AddLimitedUnitCap("Test_Warden", 3);
    Player(UNIT_TYPE_CARD_PLAYER).AdjustUnitTypeCount("Test_Warden", 1);
    CUnitTypeInfoCard card(Type("Test_Warden").Get(), UNIT_TYPE_CARD_PLAYER, nullptr);
    card.SetWarningText("Needs a gatehouse.");
    card.SetExtraText("Production cost: 30");
    const std::vector<std::string> expected = {
        "Title Warden", "Divider", "Line Needs a gatehouse.", "Divider", "Label Production cost: 30",
        "Label In service: 1 of 3", "Stat Hit Points = 16", "Stat Moves = 3", "Stat Attack = 4", "Divider",
        "Text Keeps the gate.",
    };
    EXPECT_EQ(Lines(card), expected);
    const CInfoCardEntryWnd* warning = Rows()[2];
    EXPECT_EQ(warning->GetControl(0)->GetTextColor(), 0xFFFF0000u);

    // A player the world does not have: no limit line.
    CUnitTypeInfoCard nobody(Type("Test_Warden").Get(), 9, nullptr);
    for (const std::string& line : Lines(nobody)) {
        EXPECT_EQ(line.find("In service"), std::string::npos) << line;
    }
}

// Equal keys are the same card, whatever the note; a card marked by its
// screen counts as another one once, so the shown rows are rebuilt once.
TEST_F(UnitTypeInfoCardTest, EqualKeysAreTheSameCardUnlessMarkedOnce)
{
    SmartPtr<CUnitType> guard = Type("Test_Guard");
    CUnitTypeInfoCard shown(guard.Get(), UNIT_TYPE_CARD_PLAYER, nullptr);
    CUnitTypeInfoCard asked(guard.Get(), UNIT_TYPE_CARD_PLAYER, nullptr);
    asked.SetExtraText("another note");
    EXPECT_TRUE(shown.IsSameToolTip(&asked));
    asked.SetRefreshOnce(true);
    EXPECT_FALSE(shown.IsSameToolTip(&asked));
    EXPECT_TRUE(shown.IsSameToolTip(&asked));
    CUnitTypeInfoCard banded(guard.Get(), UNIT_TYPE_CARD_PLAYER, Grouping("Test_Band").Get());
    EXPECT_FALSE(shown.IsSameToolTip(&banded));

    // A copy (what a screen keeps on the heap) holds its own references.
    auto* copy = new CUnitTypeInfoCard(banded);
    copy->AddRef();
    EXPECT_EQ(copy->GetUnitType(), guard.Get());
    EXPECT_EQ(copy->GetText(), banded.GetText());
    copy->Release();
}

TEST_F(UnitTypeInfoCardTest, WithoutAUnitTypeTheCardWritesNothing)
{
    CUnitTypeInfoCard guard(Type("Test_Guard").Get(), UNIT_TYPE_CARD_PLAYER, nullptr);
    ASSERT_FALSE(Build(guard).empty());
    CUnitTypeInfoCard none(nullptr, UNIT_TYPE_CARD_PLAYER, nullptr);
    EXPECT_EQ(none.GetText(), "");
    EXPECT_FALSE(Build(none).empty()) << "the grid is left as it was";
    guard.Clear();
    EXPECT_EQ(guard.GetUnitType(), nullptr);
}
