/*
 * These tests run item types through their three forms: the XML they are read from, the binary
 * record, and the XML file a user item is saved to. Most start from ReadItem or a bare item given
 * fields by SetField, then check getters, the log and the registry. For a round trip, FullItemBody
 * supplies an item with its fields and children set, and DescribeItemFields flattens it into one
 * text to compare before and after. The registry is shared state: reading an element adds to it,
 * and a test that must prove an item came from a file empties it first.
 */
#include "game/Defs/GameItemType.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemTypeArtDef.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ProductionRequirementType.h"
#include "game/Defs/UserItemFiles.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Every field an item type shows, children included, apart from where and
// when it was read.
std::string DescribeItemFields(const CGameItemType& item)
{
    // The result is one string, so a single EXPECT_EQ compares two whole items and a failure
    // prints both side by side. A field left out here could be lost in a round trip without the
    // comparison noticing, so a new getter belongs in this list.
    std::ostringstream text;
    // The bars keep neighbouring numbers apart: without them the values 1 and 23 would read the
    // same as 12 and 3.
    text << item.GetInternalName() << "|" << item.GetDisplayName() << "|" << item.GetDescription() << "|"
         << item.GetArtDefName() << "|" << item.GetWorth() << "|" << item.GetLimitInWorld() << "|"
         << item.GetStoreAvab() << "|" << item.GetLikelihood() << "|" << item.GetReqUnit() << "|" << item.GetReqLvl()
         << "|" << item.GetReqMoral() << "|" << item.GetCanBeEquipped() << "|" << item.GetWeight() << "|"
         << item.GetWeaponType() << "|" << item.GetTacticalRange() << "|" << item.GetIsAccessory() << "|"
         << item.GetHeroOnly() << "|" << item.IsQuestItem() << "|" << item.GetSubtype() << "|"
         << item.GetCustomizationPointCost() << "|" << item.IsAvailableForSovereignCustomization() << "|"
         << item.IsAvailableForUnitDesign() << "|" << item.GetShopValue() << "|" << item.GetShopAdventureLvlReq()
         << "|" << item.GetAdditionalTrainingTurns() << "|" << item.IsUsable() << "|" << item.IsUsableInBattle()
         << "|" << item.AffectsGlobalResources() << "|" << item.GetHideInZarididorur() << "|"
         << item.GetRarityDisplay() << "|" << item.GetCutSceneDataPack() << "|slots";
    for (int32_t slot : item.GetSlotTypeList()) {
        text << " " << slot;
    }
    text << "|random";
    // Kinds without an entry print nothing, so a missing likelihood and one stored as 0 give
    // different texts.
    for (const auto& [kind, likelihood] : item.GetRandomUnitLikelihoods()) {
        text << " " << kind << "=" << likelihood;
    }
    text << "|modifiers";
    for (int32_t i = 0; i < item.GetModifierCount(); ++i) {
        // Pointers from GetModifier and GetPrereq go into a SmartPtr through Attach, which takes
        // over a reference without adding one. The pointer from PeekProductionRequirement further
        // down stays raw and must not be attached.
        SmartPtr<COrvaneGameModifier> modifier;
        modifier.Attach(item.GetModifier(i));
        text << " " << modifier->ModType << "/" << modifier->Attribute << "/" << modifier->StrVal << "/"
             << modifier->Value;
    }
    text << "|prereqs";
    for (int32_t i = 0; i < item.GetPrereqCount(); ++i) {
        SmartPtr<CPrereqType> prereq;
        prereq.Attach(item.GetPrereq(i));
        text << " " << prereq->GetType() << "/" << prereq->GetAttribute() << "/" << prereq->GetValue();
    }
    text << "|costs";
    for (int32_t i = 0; i < item.GetProductionRequirementCount(); ++i) {
        const CProductionRequirementType* cost = item.PeekProductionRequirement(i);
        text << " " << cost->GetType() << "/" << cost->GetAttribute() << "/" << cost->GetValue();
    }
    return text.str();
}

// An item with every field the XML carries away from its default.
const char* const ITEM_FULL_BODY =
    "<DisplayName>Sun &amp; Moon Blade</DisplayName><Description>Forged at dusk.</Description>"
    "<ArtDef>Art_SunBlade</ArtDef><ReqUnit>Unit_Knight</ReqUnit><ReqLvl>3</ReqLvl><ReqMoral>2</ReqMoral>"
    "<Worth>7</Worth><CanBeEquipped>1</CanBeEquipped><WeaponType>Spear</WeaponType><IsQuestItem>1</IsQuestItem>"
    "<LimitInWorld>4</LimitInWorld><StoreAvab>Store_Rare</StoreAvab><Weight>6</Weight><Type>Weapon</Type>"
    "<Type>Defense</Type><HeroOnly>1</HeroOnly><RandomPeasantUnitLiklihood>3</RandomPeasantUnitLiklihood>"
    "<RandomHeroUnitLiklihood>9</RandomHeroUnitLiklihood><Subtype>Polearm</Subtype>"
    "<CustomizationPointCost>5</CustomizationPointCost>"
    "<IsAvailableForSovereignCustomization>0</IsAvailableForSovereignCustomization>"
    "<IsAvailableForUnitDesign>0</IsAvailableForUnitDesign><ShopValue>55</ShopValue>"
    "<ShopAdventureLvlReq>2</ShopAdventureLvlReq><TacticalRange>2</TacticalRange>"
    "<AdditionalTrainingTurns>1.5</AdditionalTrainingTurns><IsUsable>0</IsUsable>"
    "<UsableInBattle>1</UsableInBattle><AffectsGlobalResources>1</AffectsGlobalResources>"
    "<Likelihood>12</Likelihood><HideInZarididorur>True</HideInZarididorur><RarityDisplay>Rare</RarityDisplay>"
    "<CutSceneDataPack>Cut_Blade</CutSceneDataPack>";

// Adds one modifier, one prereq and two costs, so that none of the child lists is empty and a
// swapped order of costs would show. The display name holds an escaped ampersand, which a written
// file has to escape again or it would not read back.
std::string FullItemBody()
{
    return std::string(ITEM_FULL_BODY) + ItemStatModifierXml("UnitStat_Attack", "4") +
           ItemPrereqXml("Tech", "Tech_Forge") + ItemCostXml("Gold", "12") + ItemCostXml("Metal", "2");
}

// An item record as a stream of that version wrote it: the late fields
// only where the version has them. Weight 6, one Weapon slot, every late
// text "Late" and every late flag 1.
std::vector<uint8_t> WriteVersionedItemRecord(int32_t version)
{
    // The last argument is 1 for an archive that writes and 0 for one that reads, as the block
    // test below shows with its pair.
    CSaveArchive archive("test archive", version, TEST_ARCHIVE_BUILD, 1);
    CGameItemType base;
    base.SetInternalName("Item_Old", 0);
    base.SetTypeID(CGameItemType::TYPE_ID);
    // The qualified call runs the base class Save alone. A plain Save would write the item's own
    // fields too, in their present layout, and leave no room for the hand-written ones.
    base.CDataDefObject::Save(&archive);
    // Six texts that every version has. The first is the display name, which the version test
    // reads back as "Old".
    for (const char* text : {"Old", "", "", "", "", ""}) {
        archive.WriteString(text);
    }
    // Late fields sit among the older ones, not at the end of the record. Fields are found by
    // position alone, so one written for the wrong version, or out of order, shifts all that
    // follows.
    if (version >= CGameItemType::VERSION_RARITY_DISPLAY) {
        archive.WriteString("Late");
    }
    if (version >= CGameItemType::VERSION_CUT_SCENE_DATA_PACK) {
        archive.WriteString("Late");
    }
    // Worth .. UsableInBattle; the ninth is the weight.
    for (int32_t i = 0; i < 21; ++i) {
        // Only the weight is set, so a reader that is one word off gets 0 instead of 6.
        archive.WriteInt32(i == 8 ? 6 : 0);
    }
    if (version >= CGameItemType::VERSION_HIDE_IN_ZARIDIDORUR) {
        archive.WriteInt32(1);
    }
    if (version >= CGameItemType::VERSION_AFFECTS_GLOBAL_RESOURCES) {
        archive.WriteInt32(1);
    }
    archive.WriteFloat(0.0f);
    // The 7 reads back as ITEM_SLOT_WEAPON. Each list starts with its count, so a 0 stands for a
    // whole empty list.
    for (int32_t word : {1, 7, 0, 0, 0, 0}) {   // one slot; no likelihoods, modifiers, prereqs, costs
        archive.WriteInt32(word);
    }
    if (version >= CGameItemType::VERSION_AI_DATA) {
        archive.WriteInt32(0);
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    // The bytes are copied out because the archive that handed out the buffer is destroyed on
    // return.
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Gives an empty text when the file can't be opened, so a caller has to check for that. Binary
// mode keeps line ends as they are, which lets two reads be compared byte for byte.
std::string ReadTextFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

// Adds nothing to the shared fixture; it only gives the tests here a suite name of their own.
class GameItemTypeTest : public CGameItemTypeTest
{
};

TEST_F(GameItemTypeTest, TagTextsAreReadAsTheDataMeansThem)
{
    // One log covers the whole test: it must hold no warning after the ring and the halberd, then
    // exactly one for the sword.
    CTestLog log;
    SmartPtr<CGameItemType> ring = ReadItem("Ring", "<Type>Accessory</Type><CanBeEquipped>1</CanBeEquipped>"
                                                    "<IsAccessory>0</IsAccessory>");
    ASSERT_TRUE(ring);
    // An accessory is never equipped, and taking the flag back does not undo that.
    EXPECT_EQ(ring->GetCanBeEquipped(), 0);
    EXPECT_EQ(ring->GetIsAccessory(), 0);
    EXPECT_TRUE(ring->GetSlotTypeList().empty());

    // Three Type tags give two slots. Ring names no slot and is dropped without a warning, while
    // "defense" and "staff" match in lower case.
    SmartPtr<CGameItemType> halberd = ReadItem("Halberd", "<Type>Weapon</Type><Type>Ring</Type><Type>defense</Type>"
                                                          "<WeaponType>staff</WeaponType>");
    ASSERT_TRUE(halberd);
    EXPECT_EQ(halberd->GetSlotTypeList(), (std::vector<int32_t>{ITEM_SLOT_WEAPON, ITEM_SLOT_DEFENSE}));
    EXPECT_EQ(halberd->GetWeaponType(), WEAPON_TYPE_STAFF);
    EXPECT_STREQ(GetWeaponTypeName(WEAPON_TYPE_STAFF), "Staff");
    // The two lookups answer an unknown number differently: an empty text for a weapon type, a
    // null pointer for a slot type. A slot name therefore needs a null check before it is used as
    // a string.
    EXPECT_STREQ(GetWeaponTypeName(9), "");
    EXPECT_EQ(GetItemSlotTypeName(12), nullptr);

    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
    SmartPtr<CGameItemType> sword = ReadItem("Sword", "<WeaponType>Sword</WeaponType>");
    // An unknown weapon type is not left unset: it falls back to one-handed, and the warning is
    // the only trace.
    EXPECT_EQ(sword->GetWeaponType(), WEAPON_TYPE_ONE_HANDED);
    EXPECT_EQ(log.Count("WARNING: Reading in a weapon with invalid weapon type Sword"), 1u) << log.Read();

    CGameItemType item;
    struct SCase
    {
        const char* tag;
        const char* text;
        int taken;
    };
    // The data spells the tag "Liklihood", and that spelling is the one to keep; "Likelihood" is
    // turned down. "Worse" has the length and first three letters of "Worth" and comes after it,
    // so a loose match would turn the worth of 4 into 5.
    const SCase cases[] = {
        {"RandomHeroUnitLiklihood", "-5", 1},
        {"RandomMerchantUnitLiklihood", "5", 1},
        {"RandomHeroUnitLikelihood", "7", 0},
        {"HideInZarididorur", "true", 1},
        {"NoSuchTag", "1", 0},
        // Tags in any letter case; a tag of the same length is no match.
        {"WEIGHT", "3", 1},
        {"worth", "4", 1},
        {"Worse", "5", 0},
        {"reqlvl", "6", 1},
    };
    // All cases go into the same item, so the values can be checked after the loop. The result
    // tells whether the tag is known, not whether the value was stored: -5 returns 1 yet leaves no
    // entry.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(item.SetField(c.tag, c.text), c.taken);
    }
    EXPECT_EQ(item.GetRandomUnitLikelihood(RANDOM_UNIT_HERO), 0);
    // The getter gives 0 both for a missing entry and for a stored 0; the count shows that the
    // entry is missing.
    EXPECT_EQ(item.GetRandomUnitLikelihoods().count(RANDOM_UNIT_HERO), 0u);
    EXPECT_EQ(item.GetRandomUnitLikelihood(RANDOM_UNIT_MERCHANT), 5);
    EXPECT_EQ(item.GetWeight(), 3);
    EXPECT_EQ(item.GetWorth(), 4);
    EXPECT_EQ(item.GetReqLvl(), 6);
    for (const char* text : {"true", "True", "1", "false", "0"}) {
        item.SetField("HideInZarididorur", text);
        // The expected flag follows from the first letter: 'f' or '0' means 0, anything else 1.
        // When "false" comes up the flag still holds the 1 of the text before it, so that step
        // proves the flag can be cleared.
        EXPECT_EQ(item.GetHideInZarididorur(), text[0] == 'f' || text[0] == '0' ? 0 : 1) << text;
    }
}

TEST_F(GameItemTypeTest, ImageRecordRoundTripsAndHostileBytesAreRefused)
{
    SmartPtr<CGameItemType> item = ReadItem("Item_Full", FullItemBody());
    ASSERT_TRUE(item);
    const std::vector<uint8_t> bytes = SaveToBytes(*item, TEST_ARCHIVE_VERSION);
    CGameItemType copy;
    ASSERT_EQ(LoadFromBytes(copy, bytes), 1);
    EXPECT_EQ(DescribeItemFields(copy), DescribeItemFields(*item));
    // Saving the copy again must give identical bytes, which also catches a stored value that
    // DescribeItemFields does not print.
    EXPECT_EQ(SaveToBytes(copy, TEST_ARCHIVE_VERSION), bytes);

    // A record cut short, and one whose slot count claims more than the
    // stream holds: refused with an "ERROR: " line, nothing kept.
    std::vector<uint8_t> hostileBytes = bytes;
    // The slot list as the record holds it, in 32-bit words with the low byte first: count 2, then
    // 7 and 8 for Weapon and Defense. Searching for this run avoids a fixed offset, but it ties
    // the test to the two slot tags in ITEM_FULL_BODY.
    const std::vector<uint8_t> slots = {2, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0};
    const auto at = std::search(hostileBytes.begin(), hostileBytes.end(), slots.begin(), slots.end());
    ASSERT_NE(at, hostileBytes.end());
    // The two writes below change the lowest and highest byte of the count, turning 2 into
    // 0x7F0000FF, or 2130706687. The number stays positive, so a check for negative counts would
    // let it through; it has to be measured against the bytes that are left.
    const std::vector<uint8_t>& hostile = hostileBytes;
    *at = 0xFF;
    *(at + 3) = 0x7F;
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 6);
    for (const std::vector<uint8_t>* broken : {&cut, &hostile}) {
        // A new log for each record, so an error from the first can't satisfy the check on the
        // second.
        CTestLog log;
        CGameItemType refused;
        EXPECT_EQ(LoadFromBytes(refused, *broken), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u) << log.Read();
    }

    // The whole block: a cut one leaves the list as it was.
    CSaveArchive writer("test stream", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    // The registry still holds Item_Full from the start of the test, so the block has a real item
    // in it to cut into.
    SaveGameItemTypes(&writer);
    const uint8_t* whole = nullptr;
    size_t length = 0;
    ASSERT_EQ(writer.GetBuffer(&whole, &length), 1);
    CSaveArchive reader("test stream", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(whole, length - 6, 0, 1), 1);
    // If the loader emptied the list before it had read the whole block, the count would drop
    // here.
    const int32_t before = GetGameItemTypeCount();
    CTestLog log;
    EXPECT_EQ(LoadGameItemTypes(&reader), 0);
    EXPECT_EQ(log.Count("ERROR: GameItemType: the item type block could not be read"), 1u) << log.Read();
    EXPECT_EQ(GetGameItemTypeCount(), before);
}

TEST_F(GameItemTypeTest, OlderRecordsLackTheirLateFields)
{
    // 15, 37, 40 and 97 each lie one below the version that brings a late field. A version 40
    // record, for example, has the hide flag and the rarity text but neither the global resources
    // flag nor the cut scene pack.
    for (int32_t version : {15, 28, 37, 40, 97, 98}) {
        SCOPED_TRACE(version);
        CGameItemType item;
        ASSERT_EQ(LoadFromBytes(item, WriteVersionedItemRecord(version)), 1);
        EXPECT_EQ(item.GetDisplayName(), "Old");
        // Weight and slot are stored after the late texts, so they come out right only if the
        // reader skips exactly the texts this version lacks.
        EXPECT_EQ(item.GetWeight(), 6);
        EXPECT_EQ(item.GetSlotTypeList(), std::vector<int32_t>{ITEM_SLOT_WEAPON});
        // The limits are plain numbers here, while the helper writes by the constants. Moving a
        // constant past one of the listed versions therefore fails the test.
        EXPECT_EQ(item.GetRarityDisplay(), version >= 38 ? "Late" : "");
        EXPECT_EQ(item.GetCutSceneDataPack(), version >= 98 ? "Late" : "");
        EXPECT_EQ(item.GetHideInZarididorur(), version >= 16 ? 1 : 0);
        EXPECT_EQ(item.AffectsGlobalResources(), version >= 41 ? 1 : 0);
    }
}

TEST_F(GameItemTypeTest, UserItemFileReadsBackEveryField)
{
    SmartPtr<CGameItemType> item = ReadItem("Item_Full", FullItemBody());
    ASSERT_TRUE(item);
    // The text is taken now, because the registry is cleared before the file is read back.
    const std::string expected = DescribeItemFields(*item);
    CScratchFolder user;
    ASSERT_EQ(item->WriteUserItemFile(user.Path().c_str(), "Sun Blade", 0), S_OK);
    const std::string path = user.File("Items/Sun Blade.xml");
    const std::string text = ReadTextFile(path);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("<GameItemTypes>"), std::string::npos) << text;
    EXPECT_NE(text.find("NoParse=\"1\""), std::string::npos) << text;

    // Written once: a second write without overwrite leaves the file.
    EXPECT_EQ(item->WriteUserItemFile(user.Path().c_str(), "Sun Blade", 0), E_FAIL);
    EXPECT_EQ(ReadTextFile(path), text);

    // Without this, FindItem could return the item read at the start and the test would pass
    // whatever the file held.
    ResetDefinitions();
    ReadXml(text, path.c_str());
    FinishGameItemTypes();
    SmartPtr<CGameItemType> back = FindItem("Item_Full");
    ASSERT_TRUE(back);
    EXPECT_EQ(DescribeItemFields(*back), expected);
}

TEST_F(GameItemTypeTest, UserItemFileNameStaysInTheItemsFolder)
{
    CScratchFolder user;
    struct SCase
    {
        const char* name;
        const char* file;
    };
    // Each dot and slash of "../../" becomes an underscore, six in all. A colon turns into a space
    // and a dash, so a name can grow longer; ordinary spaces stay.
    const SCase cases[] = {
        {"../../Escape", "______Escape.xml"},
        {"a/b\\c:d", "a_b_c -d.xml"},
        {"Plain Name", "Plain Name.xml"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CGameItemType::MakeUserItemFilePath(user.Path().c_str(), c.name), user.File("Items/") + c.file);
    }
    EXPECT_EQ(CGameItemType::MakeUserItemFilePath(user.Path().c_str(), ""), "");
    CGameItemType item;
    item.SetInternalName("Item_Escape", 0);
    // The same name goes through a real write as well, to show that the writer uses the cleaned
    // path.
    EXPECT_EQ(item.WriteUserItemFile(user.Path().c_str(), "../../Escape", 0), S_OK);
    EXPECT_TRUE(std::filesystem::exists(user.File("Items/______Escape.xml")));
    // A null name fails even with overwriting allowed.
    EXPECT_EQ(item.WriteUserItemFile(user.Path().c_str(), nullptr, 1), E_FAIL);
}

TEST_F(GameItemTypeTest, UserItemOverridingABuiltInIsReadAndReported)
{
    ReadItem("Item_Dagger", "<DisplayName>Dagger</DisplayName><Weight>1</Weight>");
    ReadItem("Item_Club", "<DisplayName>Club</DisplayName>");
    CScratchFolder user;
    CGameItemType mine;
    // The lower-case name has to meet Item_Dagger all the same. If case counted, the registry
    // would end up with four items instead of three.
    mine.SetInternalName("item_dagger", 0);
    mine.SetField("DisplayName", "My Dagger");
    ASSERT_EQ(mine.WriteUserItemFile(user.Path().c_str(), "My Dagger", 0), S_OK);
    CGameItemType fresh;
    fresh.SetInternalName("Item_Wand", 0);
    ASSERT_EQ(fresh.WriteUserItemFile(user.Path().c_str(), "Wand", 0), S_OK);

    CTestLog log;
    // The result is 0 although two files are read, and 0 again for a folder that does not exist,
    // so it can't be used as a count of items loaded.
    EXPECT_EQ(LoadUserItemFiles(user.Path()), 0u);
    FinishGameItemTypes();
    EXPECT_EQ(GetGameItemTypeCount(), 3);
    SmartPtr<CGameItemType> dagger = FindItem("Item_Dagger");
    ASSERT_TRUE(dagger);
    EXPECT_EQ(dagger->GetDisplayName(), "My Dagger");
    // The user item replaces the built-in one as a whole: the weight of 1 is gone, not merged in.
    EXPECT_EQ(dagger->GetWeight(), 0);
    // Only the dagger replaces something, so the new wand must not add a second warning.
    EXPECT_EQ(log.Count("WARNING: user item file"), 1u) << log.Read();
    EXPECT_EQ(log.Count("overrides the built-in item type Item_Dagger"), 1u) << log.Read();
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();
    // No folder, nothing to read.
    EXPECT_EQ(LoadUserItemFiles(user.File("Nowhere")), 0u);
}

TEST_F(GameItemTypeTest, ResetReleasesChildrenAndArtButKeepsTheCutScene)
{
    ReadXml("<Defs><GameItemTypeArtDef InternalName='Art_Club'><GameItemTypeModelPack InternalName='P'>"
            "<IconFile>Club.png</IconFile></GameItemTypeModelPack></GameItemTypeArtDef></Defs>");
    // The body already names Art_SunBlade, which is not defined here. The later ArtDef tag wins,
    // and that is why the item ends up with art at all.
    SmartPtr<CGameItemType> club =
        ReadItem("Club", FullItemBody() + "<ArtDef>Art_Club</ArtDef>");
    ASSERT_TRUE(club);
    ASSERT_NE(club->PeekArtDef(), nullptr);
    const int32_t artRefs = club->PeekArtDef()->GetRefCount();
    // A raw pointer, so it does not raise the count taken above. Reading it after Reset relies on
    // another holder keeping the art alive.
    CGameItemTypeArtDef* art = club->PeekArtDef();
    club->Reset();
    EXPECT_EQ(art->GetRefCount(), artRefs - 1);
    EXPECT_EQ(club->PeekArtDef(), nullptr);
    EXPECT_EQ(club->GetModifierCount(), 0);
    EXPECT_EQ(club->GetPrereqCount(), 0);
    EXPECT_EQ(club->GetProductionRequirementCount(), 0);
    // The one text that outlives Reset here: an item object used again carries its old pack name
    // until a new one is set.
    EXPECT_EQ(club->GetCutSceneDataPack(), "Cut_Blade");
    EXPECT_EQ(club->GetWeaponType(), WEAPON_TYPE_NONE);
    // Range and usability go back to 1, not to zero. The body had set them to 2 and 0, so both
    // checks see a real change.
    EXPECT_EQ(club->GetTacticalRange(), 1);
    EXPECT_EQ(club->IsUsable(), 1);
}
