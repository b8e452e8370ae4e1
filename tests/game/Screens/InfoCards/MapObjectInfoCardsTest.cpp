// The cards of the world map's objects over the install's layouts: a goodie
// hut's level warning, a quest location's header and key, what harvests a
// hoard's resource (the technology left behind by a type before one that
// needs none is the mend), the hoard's title band, the copies the map view
// makes and where the cards anchor.
#include "game/Screens/InfoCards/GoodieHutInfoCard.h"
#include "game/Screens/InfoCards/QuestLocationInfoCard.h"
#include "game/Screens/InfoCards/ResourceHoardInfoCard.h"

#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechTree.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Defs/ImprovementType.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardTextRows.h"
#include "game/Screens/InfoCards/InfoCardThreatLevelEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/World/GameText.h"
#include "tests/game/Defs/TechTestSupport.h"
#include "tests/game/Player/ScopedAbilityTypes.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t MAP_CARD_LOCAL = 0;
constexpr int32_t MAP_CARD_OTHER = 1;

class MapObjectInfoCardsTest : public ResourceRowTest
{
protected:
    void SetUp() override
    {
        ResourceRowTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        for (const char* table : {"LocationInfoCards.str", "InfoCardWnd.str", "QuestText.str", "OrvaneDefs.str"}) {
            GetStringTableManager().LoadFile((english + table).c_str());
        }
        m_Defs->SetField("ThreatLevelDef", "0:Harmless:160,160,160");
        m_Defs->SetField("ThreatLevelDef", "25:Weak:60,200,60");
        m_Window = std::make_unique<CInfoCardWnd>(&m_Top);
        m_Window->Initialize();
        ASSERT_NE(m_Window->GetListGrid(), nullptr) << "the card window's layout has its list";
    }

    void TearDown() override
    {
        // A window's destructor leaves its children: the layout's controls go first.
        if (m_Window) {
            m_Window->DeleteAllChildren();
        }
        m_Window.reset();
        RunDeferredDeletion(1);
        ResourceRowTest::TearDown();
    }

    // The card's rows, written afresh into the window.
    std::vector<CInfoCardEntryWnd*> Build(CInfoCardToolTipBase& card)
    {
        card.SetupInfoCard(m_Window.get());
        std::vector<CInfoCardEntryWnd*> rows;
        CCustomListGrid* grid = m_Window->GetListGrid();
        for (uint32_t index = 0; index < grid->GetEntryCount(); ++index) {
            rows.push_back(dynamic_cast<CInfoCardEntryWnd*>(grid->GetEntry(index)));
        }
        return rows;
    }

    // The line types of the header row's cells, left to right.
    static std::vector<int32_t> CellTypes(CInfoCardEntryWnd* row)
    {
        std::vector<int32_t> types;
        auto* line = dynamic_cast<CInfoCardListGridEntryWnd*>(row);
        if (line == nullptr || line->GetInnerGrid() == nullptr) {
            return types;
        }
        for (uint32_t index = 0; index < line->GetInnerGrid()->GetEntryCount(); ++index) {
            auto* cell = dynamic_cast<CInfoCardEntryWnd*>(line->GetInnerGrid()->GetEntry(index));
            types.push_back(cell != nullptr ? cell->GetLineType() : -1);
        }
        return types;
    }

    static std::string LabelText(const CInfoCardEntryWnd* row)
    {
        const auto* label = dynamic_cast<const CInfoCardLabelEntryWnd*>(row);
        const char* text = label != nullptr ? label->GetStaticText(CInfoCardLabelEntryWnd::CONTROL_VALUE) : nullptr;
        return text != nullptr ? text : "";
    }

    static SmartPtr<CGoodieHutType> LoadHutType(const char* name, const std::string& fields)
    {
        ReadXml(std::string("<GoodieHutTypes><GoodieHutType InternalName='") + name + "'>" + fields +
                "</GoodieHutType></GoodieHutTypes>");
        FinishLoadingAllDefinitions();
        SmartPtr<CGoodieHutType> type;
        type.Attach(FindGoodieHutType(name));
        return type;
    }

    std::unique_ptr<CInfoCardWnd> m_Window;
};

// A hut nobody's list holds, at level 3 (the test holds it).
SmartPtr<CGoodieHut> MakeCardHut(CGoodieHutType* type, int32_t level)
{
    SmartPtr<CGoodieHut> hut(new CGoodieHut(type));
    hut->SetKeepAlive(0);
    hut->SetDisplayName("Old Cairn");
    hut->SetLevelOverride(level);
    return hut;
}
} // namespace

// An unguarded hut above the local player's goodie rating warns, with the
// hut's level and the rating; at the rating, or for a hut whose type
// starts a quest, nothing is said. The header is the hut's name beside a
// stretching spacer; without guardians no shield.
TEST_F(MapObjectInfoCardsTest, AHutAboveTheRatingSaysItsLevelAndTheRating)
{
    CScopedAbilityTypes abilities{"A_GoodieRating"};
    struct SCase
    {
        const char* name;
        const char* typeFields;
        int32_t rating;
        bool warns;
    };
    const SCase cases[] = {
        {"rating 2 below level 3", "<Description>Stones.</Description>", 2, true},
        {"rating 3 at level 3", "<Description>Stones.</Description>", 3, false},
        {"a quest decides", "<Description>Stones.</Description><TriggerRandomQuest>1</TriggerRandomQuest>", 2, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CGoodieHutType> type = LoadHutType("Cairn", c.typeFields);
        ASSERT_TRUE(type);
        SmartPtr<CGoodieHut> hut = MakeCardHut(type.Get(), 3);
        CPlayer& local = Player(MAP_CARD_LOCAL);
        local.AdjustAbility("A_GoodieRating", float(c.rating) - local.GetAbilityValue("A_GoodieRating"));
        ASSERT_EQ(int32_t(local.GetAbilityValue("A_GoodieRating")), c.rating);

        CGoodieHutInfoCard card(hut.Get());
        EXPECT_EQ(card.GetText(), "Old Cairn");
        const std::vector<CInfoCardEntryWnd*> rows = Build(card);
        ASSERT_EQ(rows.size(), c.warns ? 3u : 2u);
        EXPECT_EQ(CellTypes(rows[0]), (std::vector<int32_t>{Title, Spacer}));
        EXPECT_EQ(rows[1]->GetLineType(), Text);
        if (c.warns) {
            const std::string expected = FormatScreenTextOrBare(
                "test", GetGameText("LocationInfoCards", "GoodieHutLevelTooLow"), {SFormatArg::Int(3), SFormatArg::Int(2)});
            EXPECT_EQ(LabelText(rows[2]), expected);
            EXPECT_NE(expected.find('3'), std::string::npos);
            EXPECT_NE(expected.find('2'), std::string::npos);
        }
        // Every row as wide as the widest, at least the grid's width.
        for (const CInfoCardEntryWnd* row : rows) {
            EXPECT_EQ(row->GetWidth(), rows[0]->GetWidth());
            EXPECT_GE(int32_t(row->GetWidth()), int32_t(m_Window->GetListGrid()->GetWidth()));
        }
    }
}

// The world map view shows a heap copy of the card it built on the stack:
// the copy holds the hut itself, and a card of no hut writes nothing.
TEST_F(MapObjectInfoCardsTest, ACopiedHutCardHoldsTheHutItself)
{
    SmartPtr<CGoodieHutType> type = LoadHutType("Cairn", "");
    SmartPtr<CGoodieHut> hut = MakeCardHut(type.Get(), 0);
    const int32_t held = hut->GetRefCount();
    auto stack = std::make_unique<CGoodieHutInfoCard>(hut.Get());
    SmartPtr<CGoodieHutInfoCard> copy(new CGoodieHutInfoCard(*stack));
    EXPECT_EQ(hut->GetRefCount(), held + 2);
    stack.reset();
    EXPECT_EQ(hut->GetRefCount(), held + 1);
    const CGoodieHutInfoCard again(hut.Get());
    EXPECT_TRUE(copy->IsSameToolTip(&again)) << "the same hut: the rows shown stay";
    EXPECT_EQ(copy->GetCardKind(), INFO_CARD_GOODIE_HUT);
    EXPECT_FALSE(Build(*copy).empty());

    CGoodieHutInfoCard none(nullptr);
    EXPECT_EQ(Build(none).size(), Build(*copy).size()) << "no hut: the rows shown stay";
    int32_t x = -1;
    int32_t y = -1;
    int32_t tactical = 7;
    none.GetAnchorTile(x, y, tactical);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(tactical, 7);
}

// A location whose quest has no level still shows a shield: the lowest
// level's, with its name; the key tells two locations of one name apart,
// and the card is at least 200 pixels wide.
TEST_F(MapObjectInfoCardsTest, AQuestLocationWithoutAQuestShowsTheLowestShield)
{
    SmartPtr<CQuestLocationType> type(new CQuestLocationType());
    type->SetKeepAlive(0);
    type->SetInternalName("QuestSite_Shrine", 1);
    type->SetField("Name", "Shrine of Ash");
    type->SetField("Description", "A shrine.");
    SmartPtr<CQuestLocation> location(new CQuestLocation(type.Get()));
    location->SetKeepAlive(0);
    location->SetObjectID(41);
    ASSERT_EQ(location->GetQuestSpawnRating(), 0);

    CQuestLocationInfoCard card(location.Get());
    EXPECT_EQ(card.GetText(), location->GetName() + "_41");
    EXPECT_TRUE(card.FitWidthToRows());
    const std::vector<CInfoCardEntryWnd*> rows = Build(card);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(CellTypes(rows[0]), (std::vector<int32_t>{Title, Spacer, SingleLine, ThreatLevel}));
    auto* line = dynamic_cast<CInfoCardListGridEntryWnd*>(rows[0]);
    auto* shield = dynamic_cast<CInfoCardThreatLevelEntryWnd*>(line->GetInnerGrid()->GetEntry(3));
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->GetShieldColour(), InfoCardColourToARGB(160.0f / 255.0f, 160.0f / 255.0f, 160.0f / 255.0f, 1.0f));
    for (const CInfoCardEntryWnd* row : rows) {
        EXPECT_GE(int32_t(row->GetWidth()), int32_t(CQuestLocationInfoCard::MIN_WIDTH));
    }
    card.Clear();
    EXPECT_EQ(card.GetQuestLocation(), nullptr);
}

// What the card says harvests a resource, by the improvement types the
// local player may build, in registry order.
TEST_F(MapObjectInfoCardsTest, AHoardSaysWhatHarvestsItsResource)
{
    ReadXml("<Defs><ResourceTypes>"
            "<ResourceType InternalName='Res_Clay'><DisplayName>Clay</DisplayName><Type>Clay</Type></ResourceType>"
            "<ResourceType InternalName='Res_Slate'><DisplayName>Slate</DisplayName><Type>Slate</Type></ResourceType>"
            "<ResourceType InternalName='Res_Gems'><DisplayName>Gems</DisplayName><Type>Gems</Type></ResourceType>"
            "<ResourceType InternalName='Res_Ash'><DisplayName>Ash</DisplayName><Type>Ash</Type></ResourceType>"
            "</ResourceTypes>"
            "<ImprovementTypes>"
            // Clay: only a building that needs no technology.
            "<ImprovementType InternalName='Kiln'><DisplayName>Kiln</DisplayName>"
            "<SupportedResourceType>Clay</SupportedResourceType></ImprovementType>"
            // Slate: a type needing a technology, then one needing none.
            "<ImprovementType InternalName='Quarry'><DisplayName>Quarry</DisplayName>"
            "<SupportedResourceType>Slate</SupportedResourceType><SupportedResourceType>Gems</SupportedResourceType>"
            "<Prereq><Type>Tech</Type><Target>Player</Target><Attribute>Tech_Masonry</Attribute><Value>1</Value>"
            "</Prereq></ImprovementType>"
            "<ImprovementType InternalName='Pit'><DisplayName>Pit</DisplayName>"
            "<SupportedResourceType>Slate</SupportedResourceType></ImprovementType>"
            "</ImprovementTypes>" +
            TechXml("Tech_Masonry", "<DisplayName>Masonry</DisplayName><Category>Lore</Category><Cost>10</Cost>") +
            "<TechCategory InternalName='Lore'><DisplayName>Lore</DisplayName></TechCategory>"
            "<TechTree InternalName='TechTree_Cards'><Category>Lore</Category><Tech>Tech_Masonry</Tech></TechTree>"
            "</Defs>");
    ASSERT_NE(FinishLoadingAllDefinitions(), 0);
    CPlayer& local = Player(MAP_CARD_LOCAL);
    local.Initialize();
    ASSERT_NE(local.GetTechManager(), nullptr);
    SmartPtr<CTechTree> tree;
    tree.Attach(FindTechTree("TechTree_Cards"));
    ASSERT_TRUE(tree);
    local.GetTechManager()->InitializeFromTechTree(tree.Get());
    // The quarry is open by name: its technology is still to research.
    ASSERT_EQ(local.UnlockImprovement("Quarry"), 1);

    const auto formatted = [](const char* key, const char* name) {
        return FormatScreenTextOrBare("test", GetGameText("InfoCardWnd", key), {SFormatArg::Text(name)});
    };
    struct SCase
    {
        const char* resource;   // its "Type"
        std::string label;
        const char* improvement;   // null: none recorded
        bool tech;
    };
    const SCase cases[] = {
        {"Clay", formatted("ImprovementToHarvest", "Kiln"), "Kiln", false},
        {"Slate", formatted("ImprovementToHarvest", "Pit"), "Pit", false},
        {"Gems", formatted("ResearchToHarvest", "Masonry"), "Quarry", true},
        {"Ash", GetGameText("InfoCardWnd", "UnavailableToUse"), nullptr, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.resource);
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(c.resource));
        ASSERT_TRUE(type);
        SmartPtr<CResourceHoard> hoard(new CResourceHoard(type.Get(), 13));
        hoard->SetKeepAlive(0);
        CResourceHoardInfoCard card(hoard.Get());
        EXPECT_EQ(card.GetText(), type->GetDisplayName());
        EXPECT_EQ(card.GetHarvestTech() != nullptr, c.tech);
        if (c.improvement == nullptr) {
            EXPECT_EQ(card.GetHarvestImprovement(), nullptr);
        } else {
            ASSERT_NE(card.GetHarvestImprovement(), nullptr);
            EXPECT_EQ(card.GetHarvestImprovement()->GetDisplayName(), c.improvement);
        }
        const std::vector<CInfoCardEntryWnd*> rows = Build(card);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front()->GetLineType(), Title);
        // A row that wraps, so that a long requirement is not cut short.
        const auto* line = dynamic_cast<const CInfoCardTextEntryWnd*>(rows.back());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetStoredText(), c.label);

        // The lore book's form, from the type alone, says the same.
        CResourceHoardInfoCard typeCard(type.Get());
        EXPECT_EQ(typeCard.GetHarvestText(), c.label);
    }
}

// The hoard's title band takes its owner's colour; an unowned hoard's and
// a card without a hoard stay black.
TEST_F(MapObjectInfoCardsTest, AHoardsTitleBandFollowsItsOwner)
{
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType("Metal"));
    ASSERT_TRUE(type);
    SmartPtr<CResourceHoard> hoard(new CResourceHoard(type.Get(), 13));
    hoard->SetKeepAlive(0);
    const auto tint = [](const CResourceHoardInfoCard& card) {
        float colour[4] = {0.5f, 0.5f, 0.5f, 0.5f};
        card.GetTitleTintColor(colour);
        return InfoCardColourToARGB(colour[0], colour[1], colour[2], colour[3]);
    };
    hoard->SetOwner(-1);
    EXPECT_EQ(tint(CResourceHoardInfoCard(hoard.Get())), 0xFF000000u);
    EXPECT_EQ(tint(CResourceHoardInfoCard(type.Get())), 0xFF000000u);
    hoard->SetOwner(MAP_CARD_OTHER);
    CResourceHoardInfoCard owned(hoard.Get());
    EXPECT_TRUE(owned.HasTitleTint());
    // The relation colours carry a little noise (under 10 a channel) each
    // time they are asked.
    const uint32_t band = tint(owned);
    const uint32_t owner = Player(MAP_CARD_OTHER).GetDisplayColor(1);
    EXPECT_EQ(band >> 24, 0xFFu);
    for (uint32_t shift : {16u, 8u, 0u}) {
        const int32_t difference = int32_t((band >> shift) & 0xFFu) - int32_t((owner >> shift) & 0xFFu);
        EXPECT_LT(std::abs(difference), 10) << "channel at bit " << shift;
    }
    EXPECT_NE(band, 0xFF000000u);
}

// Anchored cards name their object's world tile, once the world's sector
// mapper is there.
TEST_F(MapObjectInfoCardsTest, MapObjectCardsAnchorToTheirTile)
{
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType("Metal"));
    SmartPtr<CResourceHoard> hoard(new CResourceHoard(type.Get(), 13));
    hoard->SetKeepAlive(0);
    CResourceHoardInfoCard card(hoard.Get());
    int32_t x = -1;
    int32_t y = -1;
    int32_t tactical = 5;
    ASSERT_EQ(GetWorldSectorMapper(), nullptr);
    card.GetAnchorTile(x, y, tactical);
    EXPECT_EQ(x, -1) << "no mapper: the outputs stay";
    EXPECT_EQ(tactical, 5);
    ASSERT_NE(CreateWorldSectorMapper(100, 8, 2, 2), nullptr);
    hoard->SetTilePosition(3, 4, 0.0f, 0.0f, false);
    card.GetAnchorTile(x, y, tactical);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(tactical, 0);
    DestroyWorldSectorMapper();
}
