// The upgrade strip of a build-list row: improvement types of the test's
// own with the upgrade chains each case needs, a world whose local player
// has a cloth-map colour, the install's icon layout, and a row made from a
// small row layout written here (a 300 x 48 back with the strip list, a
// 40 x 32 grid, at 120, 8), since the build list's own row layout comes
// with the build list.

#include "game/Screens/BuildListEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/ResourceManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/Screens/BuildListUpgradeEntryWnd.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"
#include "tests/engine/GUI/LayoutTestFiles.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t STRIP_TEST_CLOTH_COLOUR = 0xFF3366CCu;
constexpr int32_t STRIP_TEST_ICON_WIDTH = 32;

const char* const STRIP_TEST_ROW_LAYOUT = R"(OBJECT
OBJID Test_Build_Row_Back
TAG Frame
EXPANDEDW 300
EXPANDEDH 48
!OBJECT
OBJECT
OBJID Build_List_Traits_Gridlist
PARENTID Test_Build_Row_Back
CHILD
TAG ListGrid
X 120
Y 8
EXPANDEDW 40
EXPANDEDH 32
!OBJECT
)";

// A type of the test: the names it upgrades into, in order, and the rest
// of its body (limits, a technology it needs).
std::string StripType(const char* name, const std::vector<const char*>& upgrades, const char* body = "")
{
    std::string text = std::string("<ImprovementType InternalName=\"") + name + "\"><ArtDef>Art_" + name +
                       "</ArtDef>" + body;
    for (const char* upgrade : upgrades) {
        text += std::string("<UpgradesToImprovement>") + upgrade + "</UpgradesToImprovement>";
    }
    return text + "</ImprovementType>";
}

std::string StripArt(const char* name)
{
    return std::string("<ImprovementTypeArtDef InternalName=\"Art_") + name +
           "\"><ImprovementTypeArtSubPack InternalName=\"Art_" + name + "_Default\"><DrawnIcon>Icon_" + name +
           ".png</DrawnIcon></ImprovementTypeArtSubPack></ImprovementTypeArtDef>";
}

const char* const STRIP_TEST_NEEDS_MISSING_TECH =
    "<Prereq><Type>Tech</Type><Target>Player</Target><Attribute>Tech_Unknown</Attribute><Value>1</Value></Prereq>";

class BuildListUpgradeStripTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        // Icon names are compared as the definitions give them, which holds
        // only without a picture index: an earlier test's scene may have left
        // an empty one behind, which finds none.
        CResourceManager::ReleaseGlobal();
        const char* const named[] = {"Hut",  "Hall",  "Keep",  "Castle", "Manor",    "Wall",  "Tower", "Spire",
                                     "Beacon", "Shrine", "Temple", "Chapel", "Mill", "Granary", "Wheel", "Cog",
                                     "Gear"};
        std::string art = "<WorldArtDefs>";
        for (const char* name : named) {
            art += StripArt(name);
        }
        ReadXml(art + "</WorldArtDefs>");
        // Hut: an unknown name and a type needing a technology the player
        // lacks come before Hall, which leads on to Keep and Castle.
        ReadXml("<ImprovementTypes>" + StripType("Hut", {"Nowhere", "Manor", "Hall"}) +
                StripType("Manor", {}, STRIP_TEST_NEEDS_MISSING_TECH) + StripType("Hall", {"Keep"}) +
                StripType("Keep", {"Castle"}) + StripType("Castle", {}) + StripType("Wall", {}) +
                StripType("Tower", {"Spire", "Beacon"}) + StripType("Spire", {}, "<AllowedPerGame>1</AllowedPerGame>") +
                StripType("Beacon", {}) + StripType("Shrine", {"Temple", "Chapel"}) +
                StripType("Temple", {}, "<AllowedPerFaction>1</AllowedPerFaction>") + StripType("Chapel", {}) +
                StripType("Mill", {"Granary"}) + StripType("Granary", {"Mill"}) + StripType("Wheel", {"Cog"}) +
                StripType("Cog", {"Gear"}) + StripType("Gear", {"Cog"}) + "</ImprovementTypes>");
        FinishLoadingAllDefinitions();

        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        m_Local = new CPlayer();
        m_World->AddPlayer(m_Local);
        m_World->LocalPlayerIndex = 0;
        m_Local->SetClothMapColor(int32_t(STRIP_TEST_CLOTH_COLOUR));

        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        m_Layouts = std::make_unique<CLayoutTestFolder>();
        m_Layouts->WritePack("TestBuildListRow.zudedo", STRIP_TEST_ROW_LAYOUT);
        ScanLayoutFolder(m_Layouts->Path().c_str(), 0);
        m_Row = new CBuildListEntryWnd(nullptr);
        ASSERT_EQ(m_Row->BuildLayout("TestBuildListRow"), S_OK);
        ASSERT_NE(m_Row->GetUpgradeList(), nullptr);
    }

    void TearDown() override
    {
        delete m_Row;
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        m_Layouts.reset();
        DestroyWorldObject();
        CDefinitionsTest::TearDown();
    }

    // The row offers the type and fills its strip (city null unless given).
    void Offer(const char* name)
    {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(name));
        ASSERT_TRUE(type) << name;
        m_Row->SetImprovementType(type.Get());
        m_Row->FillUpgradeList(nullptr);
    }

    CCustomListBox* Strip() const { return m_Row->GetUpgradeList(); }

    std::vector<std::string> StripNames() const
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < Strip()->GetEntryCount(); ++i) {
            const auto* icon = dynamic_cast<const CBuildListUpgradeEntryWnd*>(Strip()->GetEntry(i));
            names.push_back(icon != nullptr && icon->GetImprovementType() != nullptr
                                ? icon->GetImprovementType()->GetInternalName()
                                : "?");
        }
        return names;
    }

    CWorld* m_World = nullptr;
    CPlayer* m_Local = nullptr;   // the world's
    std::unique_ptr<CLayoutTestFolder> m_Layouts;
    CBuildListEntryWnd* m_Row = nullptr;
};
} // namespace

TEST_F(BuildListUpgradeStripTest, ThreeUpgradesGiveThreeTintedIconsInChainOrderAtTheirSummedWidth)
{
    CCustomListBox* strip = Strip();
    EXPECT_TRUE(strip->IsHidden(false)) << "hidden once the row's layout is built";
    const int32_t x = strip->GetX();
    const int32_t y = strip->GetY();
    const int32_t height = strip->GetHeight();

    Offer("Hut");
    ASSERT_EQ(StripNames(), (std::vector<std::string>{"Hall", "Keep", "Castle"}));
    EXPECT_FALSE(strip->IsHidden(false));
    EXPECT_EQ(strip->GetWidth(), 3 * STRIP_TEST_ICON_WIDTH);
    EXPECT_EQ(strip->GetHeight(), height);
    EXPECT_EQ(strip->GetX(), x);
    EXPECT_EQ(strip->GetY(), y);
    const char* const icons[] = {"Icon_Hall.png", "Icon_Keep.png", "Icon_Castle.png"};
    for (uint32_t i = 0; i < strip->GetEntryCount(); ++i) {
        SCOPED_TRACE(icons[i]);
        auto* row = dynamic_cast<CBuildListUpgradeEntryWnd*>(strip->GetEntry(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetWidth(), STRIP_TEST_ICON_WIDTH) << "the size of the layout's back";
        EXPECT_FALSE(row->IsHidden(false)) << "the widened strip holds every icon";
        EXPECT_EQ(row->GetInfoCardFlag(), 1);
        const auto* icon = dynamic_cast<const classEFFrame*>(row->GetControl(CBuildListUpgradeEntryWnd::CONTROL_ICON));
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->IsTintEnabled());
        EXPECT_EQ(icon->GetTintColor(), STRIP_TEST_CLOTH_COLOUR);
        EXPECT_EQ(icon->GetPictureFile(), icons[i]);
    }

    // A refill with nothing to upgrade to empties the strip and leaves it
    // shown at its width.
    Offer("Wall");
    EXPECT_EQ(strip->GetEntryCount(), 0u);
    EXPECT_FALSE(strip->IsHidden(false));
    EXPECT_EQ(strip->GetWidth(), 3 * STRIP_TEST_ICON_WIDTH);
}

TEST_F(BuildListUpgradeStripTest, TheFirstUpgradeTheTechnologiesAllowDecidesEvenAtItsLimit)
{
    struct SCase
    {
        const char* name;
        const char* offered;
        bool spireBuilt;     // the one Spire the world allows stands
        bool templeOwned;    // the local player holds its one Temple
        std::vector<std::string> strip;
    };
    const SCase cases[] = {
        {"under the world-wide limit", "Tower", false, false, {"Spire"}},
        {"world-wide limit reached: a later name is not tried", "Tower", true, false, {}},
        {"under the per-player limit", "Shrine", false, false, {"Temple"}},
        {"per-player limit reached: a later name is not tried", "Shrine", false, true, {}},
        {"an unknown name and a type without its technology passed over", "Hut", false, false,
         {"Hall", "Keep", "Castle"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.spireBuilt) {
            m_World->RegisterLimitedImprovement("Spire");
        }
        if (c.templeOwned) {
            m_Local->IncrementLimitedImprovementCount("Temple");
        }
        Offer(c.offered);
        EXPECT_EQ(StripNames(), c.strip);
        if (c.spireBuilt) {
            m_World->UnregisterLimitedImprovement("Spire");
        }
        if (c.templeOwned) {
            m_Local->UnregisterLimitedImprovement("Temple");
        }
    }
}

TEST_F(BuildListUpgradeStripTest, AChainThatComesBackEndsAtTheTypeMetBefore)
{
    // Mill -> Granary -> Mill: back at the offered type.
    Offer("Mill");
    EXPECT_EQ(StripNames(), (std::vector<std::string>{"Granary"}));
    // Wheel -> Cog -> Gear -> Cog: back at a type in the strip.
    Offer("Wheel");
    EXPECT_EQ(StripNames(), (std::vector<std::string>{"Cog", "Gear"}));
    EXPECT_EQ(Strip()->GetWidth(), 2 * STRIP_TEST_ICON_WIDTH);
}

TEST_F(BuildListUpgradeStripTest, WhatIsMissingEndsTheFillingQuietly)
{
    // The tint without a colour of the player's own or a faction: every bit.
    m_Local->SetClothMapColor(0);
    Offer("Hut");
    ASSERT_EQ(Strip()->GetEntryCount(), 3u);
    EXPECT_EQ(dynamic_cast<CBuildListUpgradeEntryWnd*>(Strip()->GetEntry(0))->GetIconTint(), 0xFFFFFFFFu);

    // Without an improvement type or a world the strip stays as it is.
    m_Row->SetImprovementType(nullptr);
    m_Row->FillUpgradeList(nullptr);
    EXPECT_EQ(Strip()->GetEntryCount(), 3u);
    SmartPtr<CImprovementType> wall;
    wall.Attach(FindImprovementTypeByName("Wall"));
    m_Row->SetImprovementType(wall.Get());
    DestroyWorldObject();
    m_Row->FillUpgradeList(nullptr);
    EXPECT_EQ(Strip()->GetEntryCount(), 3u);
    CreateWorldObject();
    m_World = GetWorld();

    // Without a local player it is emptied and stays empty.
    m_World->LocalPlayerIndex = -1;
    Offer("Hut");
    EXPECT_EQ(Strip()->GetEntryCount(), 0u);

    // A row without the strip list in its layout fills nothing.
    CBuildListEntryWnd bare(nullptr);
    bare.SetImprovementType(wall.Get());
    bare.FillUpgradeList(nullptr);
    EXPECT_EQ(bare.GetUpgradeList(), nullptr);
}
