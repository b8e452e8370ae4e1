// An item type's card over the install's layouts: the header with the
// strongest stat's icon and the price, attacks under their total, physical
// defences against pierce, multipliers and texts, the level and weight
// line, the rarity band, and bad data (a table text that does not take the
// price, a card without its item).
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"

#include "engine/GUI/StringTableManager.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/InfoCards/TypeInfoCardTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class ItemTypeInfoCardTest : public TypeInfoCardTest
{
protected:
    // An item of that name: ShopValue 10 (it sells for 2), the body's
    // fields and modifiers.
    SmartPtr<CGameItemType> MakeItem(const char* name, const std::string& body)
    {
        ReadXml(std::string("<GameItemTypes><GameItemType InternalName=\"") + name +
                "\"><DisplayName>Test Item</DisplayName><ShopValue>10</ShopValue>" + body +
                "</GameItemType></GameItemTypes>");
        SmartPtr<CGameItemType> item;
        item.Attach(FindGameItemType(name, 0));
        EXPECT_TRUE(item) << name;
        return item;
    }

    static std::string Stat(const char* stat, const char* value, const char* multiplier = "1")
    {
        return std::string("<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute><StrVal>") +
               stat + "</StrVal><Value>" + value + "</Value><Multiplier>" + multiplier +
               "</Multiplier></GameModifier>";
    }
};

const char* const HEADER_TAIL = "Title Test Item | Spacer | Line Sells for 2 gold";
} // namespace

TEST_F(ItemTypeInfoCardTest, RowsFollowWhatTheModifiersGrant)
{
    struct SCase
    {
        const char* name;
        std::string body;
        std::vector<std::string> lines;
    };
    const std::string header = std::string("Grid | ") + HEADER_TAIL;
    const SCase cases[] = {
        {"nothing but a name and a price", "", {header}},
        {"equal pierce and blunt defence: the shown defence, blunt as its difference (none)",
         Stat("UnitStat_Defense_Pierce", "2") + Stat("UnitStat_Defense", "2"),
         {std::string("Grid | BigIcon Icon_Stat_DefenseDisplay.png | ") + HEADER_TAIL, "Title 2 Defence",
          "Divider"}},
        {"blunt above pierce shows the excess only",
         Stat("UnitStat_Defense_Pierce", "2") + Stat("UnitStat_Defense", "5"),
         {std::string("Grid | BigIcon Icon_Stat_Defense.png | ") + HEADER_TAIL, "Title 2 Defence", "Divider",
          "Wrap +3 Blunt Defence"}},
        {"attacks 3 and 2 under their total of 5, two-handed",
         "<Type>Weapon</Type><Type>Defense</Type>" + Stat("UnitStat_Attack", "3") +
             Stat("UnitStat_Attack_Pierce", "2"),
         {std::string("Grid | BigIcon Icon_Stat_Attack.png | ") + HEADER_TAIL,
          "Grid | Title 5 Attack | Spacer | Label Two-handed", "Indented 3 Attack (Icon_Stat_Attack.png)",
          "Indented 2 Pierce Attack (Icon_Stat_Pierce.png)", "Divider"}},
        {"a one-handed attack has no two-handed mark", "<Type>Weapon</Type>" + Stat("UnitStat_Attack_Fire", "4"),
         {std::string("Grid | BigIcon Icon_Stat_Fire.png | ") + HEADER_TAIL, "Grid | Title 4 Attack",
          "Indented 4 Fire Attack (Icon_Stat_Fire.png)", "Divider"}},
        {"a multiplier of 1.1 reads +10%", Stat("UnitStat_Moves", "0", "1.1"), {header, "Wrap +10% Moves"}},
        {"a value and a multiplier on one stat", Stat("UnitStat_Moves", "1", "1.5"),
         {header, "Wrap +1 Moves", "Wrap +50% Moves"}},
        {"initiative is a signed title", Stat("UnitStat_CombatSpeed", "2"),
         {header, "Title +2 Initiative", "Divider"}},
        {"a Provides text alone, though it also adjusts a stat",
         "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
         "<StrVal>UnitStat_Attack</StrVal><Value>9</Value><Provides>Burns the undead</Provides></GameModifier>",
         {header, "Wrap Burns the undead"}},
        {"a modifier of no stat shows its attribute",
         "<GameModifier><ModType>Player</ModType><Attribute>Scouting</Attribute></GameModifier>",
         {header, "Wrap Scouting"}},
        {"a weight modifier alone: the weight line without a level label", Stat("UnitStat_CurrentWeight", "3"),
         {header, "Grid | Spacer | Line Carried Weight: 3"}},
        {"the level requirement without weight",
         "<Prereq><Type>UnitStat_Level</Type><Attribute>4</Attribute></Prereq>",
         {header, "Grid | Label Requires level 4 | Spacer"}},
    };
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A name of its own: a second element of one name would add to the first.
        SmartPtr<CGameItemType> item = MakeItem(("Item_Case" + std::to_string(index++)).c_str(), c.body);
        ASSERT_TRUE(item);
        CItemTypeInfoCard card(item.Get());
        EXPECT_EQ(CardLines(card), c.lines);
    }
}

// The note sits under the effects and above the level line; every row is
// as wide as the widest, at least 75 pixels; the key is the internal name.
TEST_F(ItemTypeInfoCardTest, NoteAndLevelLineCloseTheCardAtOneWidth)
{
    SmartPtr<CGameItemType> item =
        MakeItem("Item_Heavy", Stat("UnitStat_Moves", "1") + Stat("UnitStat_CurrentWeight", "6") +
                                   "<Prereq><Type>UnitStat_Level</Type><Attribute>3</Attribute></Prereq>");
    CItemTypeInfoCard card(item.Get());
    card.SetExtraText("Too heavy for this unit");
    EXPECT_EQ(card.GetText(), "Item_Heavy");
    EXPECT_EQ(card.GetCardKind(), INFO_CARD_ITEM_TYPE);
    const std::vector<std::string> expected = {
        std::string("Grid | ") + HEADER_TAIL, "Wrap +1 Moves", "Label Too heavy for this unit",
        "Grid | Label Requires level 3 | Spacer | Line Carried Weight: 6"};
    EXPECT_EQ(CardLines(card), expected);
    const std::vector<CInfoCardEntryWnd*> rows = Rows();
    ASSERT_FALSE(rows.empty());
    int16_t widest = CItemTypeInfoCard::MIN_WIDTH;
    for (const CInfoCardEntryWnd* row : rows) {
        widest = std::max(widest, row->GetContentWidth());
    }
    for (const CInfoCardEntryWnd* row : rows) {
        EXPECT_EQ(row->GetWidth(), widest);
    }
    // The stretching spacer of the last line takes what its cells leave, so
    // the weight ends at the card's right edge.
    const auto* last = static_cast<const CInfoCardListGridEntryWnd*>(rows.back());
    ASSERT_NE(last->GetInnerGrid(), nullptr);
    int32_t cells = 0;
    for (uint32_t index = 0; index < last->GetInnerGrid()->GetEntryCount(); ++index) {
        cells += last->GetInnerGrid()->GetEntry(index)->GetWidth();
    }
    EXPECT_EQ(cells, widest);
}

TEST_F(ItemTypeInfoCardTest, FixedWidthOfThePlacedCardWins)
{
    SmartPtr<CGameItemType> item = MakeItem("Item_Help", Stat("UnitStat_Moves", "1"));
    CItemTypeInfoCard card(item.Get());
    card.SetPlacement(INFO_CARD_AT_CONTROL);
    card.SetFixedSize(320, 200);
    CardLines(card);
    for (const CInfoCardEntryWnd* row : Rows()) {
        EXPECT_EQ(row->GetWidth(), 320);
    }
}

TEST_F(ItemTypeInfoCardTest, TitleBandTakesTheRarityColour)
{
    m_Defs->SetField("RarityDisplay", "Common: 255,255,255");
    m_Defs->SetField("RarityDisplay", "Rare: 40,120,255");
    struct SCase { const char* rarity; float colour[4]; };
    const SCase cases[] = {
        {"Rare", {40.0f / 255.0f, 120.0f / 255.0f, 1.0f, 1.0f}},
        // Plain white would wash the title out.
        {"Common", {0.0f, 0.0f, 0.0f, 1.0f}},
        // An unknown tag takes the first rarity: white, so no band either.
        {"Mythic", {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.rarity);
        SmartPtr<CGameItemType> item =
            MakeItem((std::string("Item_") + c.rarity).c_str(), std::string("<RarityDisplay>") + c.rarity +
                                                                      "</RarityDisplay>");
        CItemTypeInfoCard card(item.Get());
        EXPECT_TRUE(card.HasTitleTint());
        float colour[4] = {};
        card.GetTitleTintColor(colour);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(colour[i], c.colour[i], 0.002f) << i;
        }
    }
}

// A translator's "%s" where the card passes the price is shown as written,
// reported once; the card still writes its other rows.
TEST_F(ItemTypeInfoCardTest, PriceTextThatDoesNotTakeANumberIsShownBare)
{
    CTestLog log;
    ASSERT_EQ(GetStringTableManager().ReadText("[TABLEALIAS ItemTypeInfoCard]\n[ShopValue] Sells for %s%n\n"
                                               "[TABLEEND]\n",
                                               "test.str"),
              S_OK);
    SmartPtr<CGameItemType> item = MakeItem("Item_Bad", Stat("UnitStat_Moves", "1"));
    CItemTypeInfoCard card(item.Get());
    const std::vector<std::string> expected = {"Grid | Title Test Item | Spacer | Line Sells for %s%n",
                                               "Wrap +1 Moves"};
    EXPECT_EQ(CardLines(card), expected);
    CardLines(card);
    EXPECT_EQ(log.Count("WARNING: CItemTypeInfoCard: ShopValue"), 1u);
}

// A card whose item went (Clear, or made for none) writes nothing: the
// rows of the card shown before stay, and the log says why.
TEST_F(ItemTypeInfoCardTest, CardWithoutItemLeavesTheRowsAlone)
{
    SmartPtr<CGameItemType> item = MakeItem("Item_Shown", "");
    CItemTypeInfoCard shown(item.Get());
    const std::vector<std::string> before = CardLines(shown);
    CTestLog log;
    CItemTypeInfoCard empty(nullptr);
    EXPECT_EQ(CardLines(empty), before);
    shown.Clear();
    EXPECT_EQ(CardLines(shown), before);
    EXPECT_EQ(log.Count("WARNING: CItemTypeInfoCard: card"), 2u);
    // Nor does a window without its list fail.
    shown.SetupInfoCard(nullptr);
}
