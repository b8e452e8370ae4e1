/*
 * Tests the list of all item types: finding, creating, drawing at random, selecting by slot, and
 * saving and loading. Lookups can count an item as handed out, which ties them to its limit in the
 * world, and creation must hold up when several loading threads meet the same name. Single results
 * and list entries arrive with a reference, released here through SmartPtr, ReleaseItems or by
 * hand. The last test loads the authored items, sends them through a byte image and checks that
 * selected icons exist on disk.
 */
#include "game/Defs/GameItemTypeRegistry.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechUnlockBonuses.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"
#include "tests/game/Defs/TechTestSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
std::string RegistryTestLowerCase(std::string text)
{
    // Going through unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char above 127 can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Gives back the one reference held by each entry and empties the list, so the released pointers
// cannot be used again and the next query starts with an empty vector.
void ReleaseItems(std::vector<CGameItemType*>& items)
{
    for (CGameItemType* item : items) {
        item->Release();
    }
    items.clear();
}

// Only reads the entries and leaves their references alone, so it has to be called before
// ReleaseItems. The names are copied and stay valid afterwards.
std::vector<std::string> NamesOf(const std::vector<CGameItemType*>& items)
{
    std::vector<std::string> names;
    for (const CGameItemType* item : items) {
        names.push_back(item->GetInternalName());
    }
    return names;
}
} // namespace

class GameItemTypeRegistryTest : public CGameItemTypeTest
{
};

TEST_F(GameItemTypeRegistryTest, CountingLookupsStopAtTheLimitInWorld)
{
    ReadXml("<GameItemTypes>"
            "<GameItemType InternalName='Item_Crown'><LimitInWorld>2</LimitInWorld></GameItemType>"
            "<GameItemType InternalName='Item_Stick'><LimitInWorld>0</LimitInWorld></GameItemType>"
            "</GameItemTypes>");
    SmartPtr<CGameItemType> crown = FindItem("item_CROWN");
    ASSERT_TRUE(crown);
    struct SCase
    {
        const char* name;
        CGameItemType* (*lookup)(CGameItemType& item);
    };
    // The three ways of looking up share one signature so that the same limit check can run over
    // each. The 1 passed as last argument turns counting on. Index 0 is the crown because it is
    // defined first.
    const SCase lookups[] = {
        {"by name", [](CGameItemType& item) { return FindGameItemType(item.GetInternalName(), 1); }},
        {"by index", [](CGameItemType&) { return GetGameItemTypeByIndex(0, 1); }},
        {"by serial",
         [](CGameItemType& item) { return FindGameItemTypeBySerial(item.GetSequenceNumber(), 1); }},
    };
    for (const SCase& lookup : lookups) {
        SCOPED_TRACE(lookup.name);
        // Reset brings the count back to 0 for the next kind of lookup but also puts the fields at
        // their defaults, so the limit has to be set again.
        crown->Reset();
        crown->SetField("LimitInWorld", "2");
        // The count goes 1, 2, and the third lookup is refused with the count still at 2. Each
        // found reference is dropped at the end of its round, so the limit is about items handed
        // out and not about references still held.
        for (int32_t handedOut = 1; handedOut <= 2; ++handedOut) {
            SmartPtr<CGameItemType> found;
            found.Attach(lookup.lookup(*crown));
            EXPECT_EQ(found.Get(), crown.Get());
            EXPECT_EQ(crown->GetCountInWorld(), handedOut);
        }
        CGameItemType* refused = lookup.lookup(*crown);
        EXPECT_EQ(refused, nullptr);
        EXPECT_EQ(crown->GetCountInWorld(), 2);
        // Without counting the type is still found.
        EXPECT_EQ(FindItem("Item_Crown").Get(), crown.Get());
    }
    SmartPtr<CGameItemType> stick = FindItem("Item_Stick");
    // A LimitInWorld of 0 means no limit, but the lookups are still counted.
    for (int i = 0; i < 5; ++i) {
        SmartPtr<CGameItemType> found;
        found.Attach(FindGameItemType("Item_Stick", 1));
        EXPECT_EQ(found.Get(), stick.Get());
    }
    EXPECT_EQ(stick->GetCountInWorld(), 5);
    // The count itself is the first index out of range. Like the negative index and the unknown or
    // empty names below, it gives null.
    EXPECT_EQ(GetGameItemTypeByIndex(GetGameItemTypeCount(), 0), nullptr);
    EXPECT_EQ(GetGameItemTypeByIndex(-1, 0), nullptr);
    EXPECT_EQ(FindGameItemType("Item_Nothing", 0), nullptr);
    EXPECT_EQ(FindGameItemType("", 0), nullptr);
    EXPECT_EQ(FindGameItemTypeBySerial(99, 0), nullptr);
}

TEST_F(GameItemTypeRegistryTest, ANameDefinedAgainIsTheSameTypeAtItsDefaults)
{
    SmartPtr<CGameItemType> first = ReadItem("Item_Axe", "<Weight>5</Weight>" + ItemCostXml("Gold", "3"));
    ASSERT_TRUE(first);
    SmartPtr<CGameItemType> again;
    again.Attach(CreateGameItemType("ITEM_AXE"));
    // Creating the name again returns the existing object reset in place, so pointers held from
    // before see the emptied fields. The spelling from the first definition stays.
    EXPECT_EQ(again.Get(), first.Get());
    EXPECT_EQ(first->GetWeight(), 0);
    EXPECT_EQ(first->GetProductionRequirementCount(), 0);
    EXPECT_STREQ(first->GetInternalName(), "Item_Axe");
    EXPECT_EQ(GetGameItemTypeCount(), 1);
    // Opened only now, so the one warning counted comes from the empty name.
    CTestLog log;
    EXPECT_EQ(CreateGameItemType(""), nullptr);
    EXPECT_EQ(log.Count("WARNING"), 1u) << log.Read();
}

TEST_F(GameItemTypeRegistryTest, FourLoadingThreadsMeetingOneNameMakeOneType)
{
    constexpr int NAME_COUNT = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // All four threads go through the same 40 names in the same order, so they are likely to
        // ask for one name at the same time. The 160 creations must still end as 40 types.
        threads.emplace_back([] {
            for (int i = 0; i < NAME_COUNT; ++i) {
                const std::string name = "Item_" + std::to_string(i);
                if (CGameItemType* type = CreateGameItemType(name.c_str())) {
                    // Creation hands out a reference on top of the list's own, so releasing it
                    // does not remove the type, as the count at the end shows.
                    type->Release();
                }
                if (CGameItemType* found = FindGameItemType(name.c_str(), 1)) {
                    found->Release();
                }
            }
        });
    }
    // All threads must have finished before the count is read, or it could be taken while types
    // are still being added.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(GetGameItemTypeCount(), NAME_COUNT);
}

TEST_F(GameItemTypeRegistryTest, RandomPickIsWeightedFilteredAndNeverDividesByZero)
{
    ReadXml("<GameItemTypes>"
            "<GameItemType InternalName='Item_Common'><Likelihood>30</Likelihood></GameItemType>"
            "<GameItemType InternalName='Item_Rare'><Likelihood>10</Likelihood>"
            "<RarityDisplay>Rare</RarityDisplay></GameItemType>"
            "<GameItemType InternalName='Item_Never'><Likelihood>0</Likelihood>"
            "<RarityDisplay>rare</RarityDisplay></GameItemType>"
            "<GameItemType InternalName='Item_Negative'><Likelihood>-50</Likelihood>"
            "<RarityDisplay>Cursed</RarityDisplay></GameItemType>"
            "</GameItemTypes>");
    // A fixed seed makes the 400 rounds draw the same items on every run, so the comparison of
    // counts below can't fail by chance now and then.
    platform::CrtSrand(7);
    std::map<std::string, int> picks;
    for (int i = 0; i < 400; ++i) {
        SmartPtr<CGameItemType> any;
        // An empty rarity draws from all items. Were the -50 added to 30 and 10, the total would
        // be -10 and nothing could be drawn, so a negative likelihood must not lower the total.
        any.Attach(PickRandomGameItemType(""));
        ASSERT_TRUE(any);
        ++picks[any->GetInternalName()];
        SmartPtr<CGameItemType> rare;
        // Both Item_Rare and Item_Never match, whatever the case, but a likelihood of 0 gives
        // Item_Never no share, so the draw can only be Item_Rare.
        rare.Attach(PickRandomGameItemType("RARE"));
        ASSERT_TRUE(rare);
        EXPECT_STREQ(rare->GetInternalName(), "Item_Rare");
    }
    // Checked before the next line, because operator[] on a map adds a missing name and would
    // change the size. Weights of 30 and 10 should give about 300 and 100 picks.
    EXPECT_EQ(picks.size(), 2u);
    EXPECT_GT(picks["Item_Common"], picks["Item_Rare"]);
    // The same seed gives the same draw on every machine.
    platform::CrtSrand(7);
    SmartPtr<CGameItemType> replay;
    replay.Attach(PickRandomGameItemType(nullptr));
    platform::CrtSrand(7);
    SmartPtr<CGameItemType> again;
    again.Attach(PickRandomGameItemType(nullptr));
    EXPECT_EQ(replay.Get(), again.Get());
    // Weights that total 0 or less answer none.
    EXPECT_EQ(PickRandomGameItemType("Cursed"), nullptr);
    EXPECT_EQ(PickRandomGameItemType("Unknown"), nullptr);
}

TEST_F(GameItemTypeRegistryTest, SlotListsSelectByFirstSlotAndByExactSlots)
{
    ReadXml("<GameItemTypes>"
            "<GameItemType InternalName='Item_Pike'><Type>Weapon</Type><Type>Defense</Type></GameItemType>"
            "<GameItemType InternalName='Item_Sword'><Type>Weapon</Type></GameItemType>"
            "<GameItemType InternalName='Item_Ring'><Type>Accessory</Type></GameItemType>"
            "<GameItemType InternalName='Item_Gem'><ShopValue>5</ShopValue></GameItemType>"
            "</GameItemTypes>");
    std::vector<CGameItemType*> found;
    // Selects by the first slot, so the two-slot Pike is listed beside the Sword. Results follow
    // the order of definition.
    GetGameItemTypesForSlot(ITEM_SLOT_WEAPON, found);
    EXPECT_EQ(NamesOf(found), (std::vector<std::string>{"Item_Pike", "Item_Sword"}));
    ReleaseItems(found);
    // The Ring's Accessory type gives it no slot, so it appears here together with the Gem, which
    // has no type at all.
    GetGameItemTypesForSlot(ITEM_SLOT_NONE, found);
    EXPECT_EQ(NamesOf(found), (std::vector<std::string>{"Item_Ring", "Item_Gem"}));
    ReleaseItems(found);
    // The slots must match as a whole, so the Sword with only Weapon is left out. An empty list
    // below therefore selects the items without slots.
    GetGameItemTypesWithSlotTypes({ITEM_SLOT_DEFENSE, ITEM_SLOT_WEAPON}, found);
    EXPECT_EQ(NamesOf(found), (std::vector<std::string>{"Item_Pike"}));
    ReleaseItems(found);
    GetGameItemTypesWithSlotTypes({}, found);
    EXPECT_EQ(NamesOf(found), (std::vector<std::string>{"Item_Ring", "Item_Gem"}));
    ReleaseItems(found);
    GetAccessoryGameItemTypes(found);
    EXPECT_EQ(NamesOf(found), (std::vector<std::string>{"Item_Ring"}));
    ReleaseItems(found);
    // Only the Gem was given a worth, its ShopValue of 5.
    GetSellableGameItemTypes(found);
    EXPECT_EQ(NamesOf(found), (std::vector<std::string>{"Item_Gem"}));
    ReleaseItems(found);
}

TEST_F(GameItemTypeRegistryTest, TechnologiesShowEachItemTheyUnlockOnce)
{
    ReadXml("<Defs>" + TechXml("Tech_Forge", "<Cost>10</Cost>") +
            "<GameItemType InternalName='Item_Hammer'><DisplayName>Hammer</DisplayName>" +
            ItemPrereqXml("Tech", "Tech_Forge") + ItemPrereqXml("Tech", "Tech_Missing") +
            ItemPrereqXml("Race", "Race_Human") + "</GameItemType></Defs>");
    // Succeeds although the item also asks for Tech_Missing, which is defined nowhere: an
    // unresolved technology does not fail the loading.
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    SmartPtr<CTechData> forge;
    forge.Attach(FindTechData("Tech_Forge"));
    ASSERT_TRUE(forge);
    auto countUnlocks = [&forge]() {
        int count = 0;
        for (int32_t i = 0; i < forge->GetTechBonusCount(); ++i) {
            // A technology can hold bonuses of other kinds; the cast gives null for those and the
            // test below skips them.
            const auto* unlock = dynamic_cast<const CItemPrereqTechBonus*>(forge->PeekTechBonus(i));
            count += unlock != nullptr && std::string(unlock->GetItemName()) == "Item_Hammer" ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(countUnlocks(), 1);
    // Finishing has already registered the unlock, so this is a second pass over the same items
    // and must not add another bonus to the technology.
    RegisterItemTechUnlocks();
    EXPECT_EQ(countUnlocks(), 1);
}

TEST_F(GameItemTypeRegistryTest, AuthoredItemsLoadCleanlyAndTravelInTheImage)
{
    CTestLog log;
    for (const char* file : {"UnitStatTypes.xml", "Techs.xml", "ResourceTypes.xml", "GameItems.xml"}) {
        const std::string text = ReadDataFile(file);
        ASSERT_FALSE(text.empty()) << file;
        ReadXml(text, file);
    }
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();
    EXPECT_GE(GetGameItemTypeCount(), 8);
    int limited = 0;
    for (int32_t i = 0; i < GetGameItemTypeCount(); ++i) {
        SmartPtr<CGameItemType> item;
        item.Attach(GetGameItemTypeByIndex(i, 0));
        limited += item->GetLimitInWorld() != 0 ? 1 : 0;
        if (!item->GetArtDefName().empty()) {
            // Having no art def name is fine, but a name that is given must resolve.
            EXPECT_NE(item->PeekArtDef(), nullptr) << item->GetInternalName();
        }
    }
    EXPECT_EQ(limited, 1);

    // Saved and read back into empty lists, the image gives the same bytes.
    const std::vector<uint8_t> image = CaptureAllDefinitions();
    auto reader = std::make_unique<CSaveArchive>("test stream", DEFINITION_STREAM_VERSION,
                                                 DEFINITION_STREAM_BUILD_NUMBER, 0);
    // The image is opened before the lists are emptied, and the empty lists make sure that what is
    // captured next was really read from it.
    ASSERT_EQ(reader->OpenFromMemory(image.data(), image.size(), 0, 1), 1);
    ResetDefinitions();
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 0), 1);
    EXPECT_EQ(CaptureAllDefinitions(), image);
    // Looked up again after the load, which shows that an item read from the image still finds its
    // art def and icon.
    SmartPtr<CGameItemType> sword = FindItem("Item_IronShortsword");
    ASSERT_TRUE(sword);
    EXPECT_NE(sword->PeekArtDef(), nullptr);
    EXPECT_STREQ(sword->GetIconFile(nullptr), "Gfx/Icons/Items/ForgedBlade.png");
    // The log has been open since the start, so this also covers saving and loading the image.
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();

    // The capital's shop wares of the unit screens' sample are drawn with
    // icons the install holds (looked up as the resource index does, by
    // path without regard to case).
    std::set<std::string> installed;
    std::error_code error;
    const std::filesystem::path root(GetTestDataDir());
    // With the error code a missing folder gives an empty range and does not throw; the set then
    // stays empty and the icon checks below fail.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Gfx", error)) {
        // Stored relative to the data folder with forward slashes and in lower case, for instance
        // gfx/icons/..., which is the form the icon paths are brought to below. Those only have
        // their case changed, so a backslash in one would not match.
        installed.insert(RegistryTestLowerCase(entry.path().lexically_relative(root).generic_string()));
    }
    for (const char* name : {"Item_AshSpear", "Item_RunedGreatsword", "Item_HealingDraught"}) {
        SmartPtr<CGameItemType> ware = FindItem(name);
        ASSERT_TRUE(ware) << name;
        ASSERT_NE(ware->PeekArtDef(), nullptr) << name;
        const char* icon = ware->GetIconFile(nullptr);
        // Must stay ahead of the next line, where a null icon would be turned into a std::string.
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_EQ(installed.count(RegistryTestLowerCase(icon)), 1u) << name << " names " << icon;
    }
}
