/*
 * Runs unit type definitions through the XML reader, the registry and the binary image, and checks
 * the results through the types' getters. Most tests pass short XML fragments to Load, which
 * parses them and then ends the load, because item names are resolved at that end and not while
 * reading. The finished types are fetched from the registry by name, or collected in vectors whose
 * references must be given back. Types made with new are in no registry, so they give up their
 * keep-alive and live by the test's own pointer. Where messages matter, a test log is opened
 * before the load that should produce them.
 */
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Expected registry counts include the types loaded by the test itself, so a test relies on the
// base fixture giving it a registry without leftovers.
class UnitTypeTest : public CDefinitionsTest
{
protected:
    // Reads the records and at once ends the load for all definitions. Items or stat types that
    // the records refer to must have been read with ReadXml before this call, or their names find
    // nothing when they are resolved.
    static void Load(const std::string& types)
    {
        ReadXml("<UnitTypes>" + types + "</UnitTypes>");
        FinishLoadingAllDefinitions();
    }

    // Attach takes over the reference that the lookup hands out instead of adding another, so the
    // pointer gives it back when it goes. An unknown or null name leaves the pointer empty, which
    // tests check before using it.
    static SmartPtr<CUnitType> Find(const char* name)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name));
        return type;
    }
};

// Both texts are pasted in without escaping: the name must hold no apostrophe, and fields must
// already be well-formed XML.
std::string Unit(const char* name, const std::string& fields)
{
    return std::string("<UnitType InternalName='") + name + "'>" + fields + "</UnitType>";
}

// The level goes into both the name and the Level element, so Milestone(10, ...) gives L10 with
// level 10, and milestones of different levels never share a name within one type.
std::string Milestone(int level, const std::string& stats)
{
    return "<LevelMilestone InternalName='L" + std::to_string(level) + "'><Level>" + std::to_string(level) +
           "</Level>" + stats + "</LevelMilestone>";
}
} // namespace

TEST_F(UnitTypeTest, FreshTypeHoldsTheDefaults)
{
    SmartPtr<CUnitType> type(new CUnitType());
    type->SetKeepAlive(0);   // in no registry: the test's reference alone keeps it
    // The rating and the allegiance index use -1 for "none", since 0 is a real value: allegiance 0
    // is what the text Kingdom gives.
    EXPECT_EQ(type->GetSpawnRating(), -1);
    EXPECT_EQ(type->HasWages(), 1);
    EXPECT_EQ(type->GetCreatureType(), 4);
    EXPECT_EQ(type->GetAllegianceIndex(), -1);
    EXPECT_FLOAT_EQ(type->GetModelScale(), 1.0f);
    EXPECT_EQ(type->GetMovementType(), CUnitType::MOVEMENT_LAND);
}

// Each row feeds one tag to a new type, so whatever differs from the defaults afterwards was
// caused by that single SetField call.
TEST_F(UnitTypeTest, TagsFollowTheirRules)
{
    struct SCase
    {
        const char* name;
        const char* tag;
        const char* text;
        // What SetField returns: 1 when the tag was taken, 0 when it was not.
        int taken;
        int32_t movement;
        int32_t gender;
        // Not set by a tag of its own here but derived from the spawn likelihood: 5 makes the type
        // an NPC, 0 does not.
        int32_t isNPC;
    };
    // Tag names must match in case, but their values follow their own rules: WATER is accepted as
    // water, while a gender of "female" in small letters stays at 0. A known tag with an unknown
    // value still returns 1 and leaves the default, as "swim" does. An empty Rarity is the
    // opposite case, a known tag whose empty text is not taken.
    const SCase cases[] = {
        {"movement in capitals", "MovementType", "WATER", 1, 1, 0, 0},
        {"unknown movement keeps land", "MovementType", "swim", 1, 0, 0, 0},
        {"tag in other case is no tag", "movementtype", "water", 0, 0, 0, 0},
        {"female", "Gender", "Female", 1, 0, 1, 0},
        {"female in small letters", "Gender", "female", 1, 0, 0, 0},
        {"likelihood 0", "NPCSpawnLikelihood", "0", 1, 0, 0, 0},
        {"likelihood 5", "NPCSpawnLikelihood", "5", 1, 0, 0, 1},
        {"unhandled table tag", "NPCRecruitmentText_WhenFree", "x", 0, 0, 0, 0},
        {"kept table tag", "Equipment", "Sword", 1, 0, 0, 0},
        {"empty placement text", "Rarity", "", 0, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CUnitType> type(new CUnitType());
        type->SetKeepAlive(0);   // in no registry: the test's reference alone keeps it
        EXPECT_EQ(type->SetField(c.tag, c.text), c.taken);
        EXPECT_EQ(type->GetMovementType(), c.movement);
        EXPECT_EQ(type->GetGender(), c.gender);
        EXPECT_EQ(type->IsNPC(), c.isNPC);
    }
}

TEST_F(UnitTypeTest, UnknownTagIsWarnedAndChildFieldsStayOffTheType)
{
    // Opened before the load, as the warnings counted below are written while the records are
    // read.
    CTestLog log;
    Load(Unit("Spear", "<DisplayName>Spearman</DisplayName><Attack>3</Attack>"
                       "<GameModifier><ModType>Unit</ModType></GameModifier>"
                       "<Allegiance>kingdom</Allegiance><Texture_Eyes>eyes.dds</Texture_Eyes>"));
    // The lookup ignores case: the type was declared as Spear.
    SmartPtr<CUnitType> type = Find("spear");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetDisplayName(), "Spearman");
    EXPECT_EQ(type->GetAllegianceIndex(), 0);
    EXPECT_EQ(type->GetEyeTexture(), "eyes.dds");
    EXPECT_EQ(log.Count("WARNING: UnitType Spear: unknown tag Attack ignored"), 1u);
    // ModType belongs to the GameModifier child. If the child's fields also reached the unit type,
    // this name would turn up in an unknown tag warning just like Attack.
    EXPECT_EQ(log.Count("ModType"), 0u);
}

TEST_F(UnitTypeTest, LevelMilestonesInterpolateAndElementReadAgainStartsOver)
{
    // All base stats at a level are those of the stat types.
    ReadXml("<UnitStatTypes><UnitStatType InternalName='Attack'><Hidden>0</Hidden></UnitStatType>"
            "<UnitStatType InternalName='Moves'><Hidden>0</Hidden></UnitStatType></UnitStatTypes>");
    // The milestone for level 10 comes before the one for level 1 on purpose: the result must
    // depend on the levels and not on the order in the file.
    Load(Unit("Spear", "<SoundPack>Old</SoundPack>" + Milestone(10, "<Attack>30</Attack>") +
                           Milestone(1, "<Attack>3</Attack><Moves>2</Moves>")));
    SmartPtr<CUnitType> type = Find("Spear");
    ASSERT_TRUE(type);
    struct SCase
    {
        uint32_t level;
        float attack;
        float moves;
    };
    // Below the first milestone a stat is 0, and above the last it keeps the last value. In
    // between it is linear: level 4 gives 3 + (4 - 1) / (10 - 1) * (30 - 3) = 12. Moves is named
    // at level 1 alone and stays 2 from there on, so a milestone that leaves a stat out does not
    // pull it towards 0.
    const SCase cases[] = {
        {0, 0.0f, 0.0f}, {1, 3.0f, 2.0f}, {4, 12.0f, 2.0f}, {10, 30.0f, 2.0f}, {25, 30.0f, 2.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(type->GetBaseStatAtLevel(c.level, "Attack"), c.attack);
        std::map<std::string, float> stats;
        // The result counts the entries filled in, one per stat type, also at level 0 where both
        // values are 0. This check matters because the map's index operator below would itself
        // create a missing entry as 0.
        EXPECT_EQ(type->GetBaseStatsAtLevel(c.level, stats), 2);
        EXPECT_FLOAT_EQ(stats["Moves"], c.moves);
    }

    // Reading the same name again refills the registered object: the pointer fetched before this
    // load sees the new name. Fields that the second element leaves out go back to their defaults
    // instead of keeping the old text or milestones.
    Load(Unit("Spear", "<DisplayName>Again</DisplayName>"));
    EXPECT_EQ(GetUnitTypeCount(), 1);
    EXPECT_EQ(type->GetDisplayName(), "Again");
    EXPECT_EQ(type->GetSoundPack(), "");
    EXPECT_EQ(type->GetLevelMilestones().GetCount(), 0u);
}

TEST_F(UnitTypeTest, RegistryLookupsAndSelections)
{
    // The six types are chosen to tell the selections apart: two sovereigns, one of them hidden in
    // setup lists, two NPCs with different ratings and allegiances, and two rated types without a
    // spawn likelihood.
    Load(Unit("King", "<IsSovereign>1</IsSovereign><HideInSetupLists>1</HideInSetupLists>"
                      "<ChampionID>7</ChampionID>") +
         Unit("Queen", "<IsSovereign>1</IsSovereign>") +
         Unit("Hero", "<NPCSpawnLikelihood>4</NPCSpawnLikelihood><SpawnRating>2</SpawnRating>"
                      "<Allegiance>Kingdom</Allegiance><RaceType>Men</RaceType>") +
         Unit("Villain", "<NPCSpawnLikelihood>6</NPCSpawnLikelihood><SpawnRating>3</SpawnRating>"
                         "<Allegiance>Empire</Allegiance>") +
         Unit("Wolf", "<SpawnRating>1</SpawnRating>") + Unit("Dragon", "<SpawnRating>25</SpawnRating>"));
    EXPECT_FALSE(Find(nullptr));
    EXPECT_FALSE(Find("Nobody"));
    // For an unknown name this lookup gives an empty text, not null, so callers can print the
    // result directly.
    EXPECT_STREQ(GetUnitTypeDisplayNameByName("Nobody"), "");
    EXPECT_EQ(GetHighestChampionID(), 7u);
    SmartPtr<CUnitType> champion;
    champion.Attach(FindUnitTypeByChampionID(7));
    ASSERT_TRUE(champion);
    EXPECT_STREQ(champion->GetInternalName(), "King");

    // QUEEN differs from the registered Queen in case alone, and names are unique without regard
    // to case. Registering it must be refused with 0 and leave the count at 6.
    SmartPtr<CUnitType> duplicate(new CUnitType());
    duplicate->SetKeepAlive(0);   // in no registry: the test's reference alone keeps it
    duplicate->SetInternalName("QUEEN", 1);
    EXPECT_EQ(RegisterUnitType(duplicate.Get()), 0);
    EXPECT_EQ(RegisterUnitType(nullptr), 0);
    EXPECT_EQ(GetUnitTypeCount(), 6);

    // The count includes King although it is hidden in setup lists. The random pick passes over
    // it, which leaves Queen as the sole candidate and makes the result certain.
    EXPECT_EQ(CountSovereignUnitTypes(0), 2);
    SmartPtr<CUnitType> picked;
    picked.Attach(PickRandomSovereignUnitType(0));
    ASSERT_TRUE(picked);
    EXPECT_STREQ(picked->GetInternalName(), "Queen");

    struct SCase
    {
        const char* name;
        int32_t rating;
        int32_t allegiance;
        const char* race;
        size_t count;
        int32_t total;
    };
    // The total is the sum of the likelihoods of the types found: Hero 4 and Villain 6 give 10. A
    // rating or allegiance of -1 and an empty race mean no filter. Rating 3 finds Villain but not
    // Hero, who is rated 2, and allegiance 0 is Kingdom.
    const SCase cases[] = {
        {"all", -1, -1, "", 2, 10},
        {"by rating", 3, -1, "", 1, 6},
        {"by allegiance", -1, 0, "", 1, 4},
        {"by race ignoring case", -1, -1, "men", 1, 4},
        {"none", 9, -1, "", 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CUnitType*> found;
        // Starts at a value that no row expects, so the last row also proves that the total is
        // written when nothing is found.
        int32_t total = -1;
        CollectNPCSpawnUnitTypes(found, &total, c.rating, c.allegiance, c.race, 0);
        EXPECT_EQ(found.size(), c.count);
        EXPECT_EQ(total, c.total);
        // The vector holds plain pointers, each with a reference added for the caller. Without
        // this call the types would never be freed.
        ReleaseUnitTypes(found);
    }
    // Dragon is rated 25 but has no spawn likelihood, so it is no NPC and does not raise the
    // result above Villain's 3.
    EXPECT_EQ(GetHighestNPCSpawnRating(), 3u);
    std::vector<CUnitType*> monsters;
    // Hero and Villain are rated but are NPCs, and the two sovereigns have no rating. Dragon must
    // be left out too, which leaves Wolf with its rating of 1.
    CollectMonsterUnitTypes(monsters);
    ASSERT_EQ(monsters.size(), 1u);
    EXPECT_STREQ(monsters[0]->GetInternalName(), "Wolf");
    ReleaseUnitTypes(monsters);
}

TEST_F(UnitTypeTest, CopyKeepsTheDesignButNotTheName)
{
    CTestLog log;
    Load(Unit("Boat", "<DisplayName>Barge</DisplayName><MovementType>water</MovementType>" +
                          Milestone(1, "<Defense>4</Defense>")));
    SmartPtr<CUnitType> source = Find("Boat");
    ASSERT_TRUE(source);
    SmartPtr<CUnitType> copy(new CUnitType(source.Get()));
    copy->SetKeepAlive(0);   // in no registry: the test's reference alone keeps it
    // Registered names are unique, so a copy starts without one and has to be named before it can
    // stand beside its source.
    EXPECT_STREQ(copy->GetInternalName(), "");
    EXPECT_EQ(copy->GetDisplayName(), "Barge");
    EXPECT_TRUE(copy->IsBoat());
    EXPECT_FLOAT_EQ(copy->GetBaseStatAtLevel(1, "Defense"), 4.0f);

    // Copying from null is allowed: it gives a type with the default values and logs one warning.
    SmartPtr<CUnitType> empty(new CUnitType(nullptr));
    empty->SetKeepAlive(0);   // in no registry: the test's reference alone keeps it
    EXPECT_EQ(empty->GetDisplayName(), "");
    EXPECT_EQ(log.Count("WARNING: Failed to copy a unit type because passed-in unit type is NULL"), 1u);
}

TEST_F(UnitTypeTest, ImageRoundTripKeepsTypesAndMilestones)
{
    Load(Unit("Boat", "<DisplayName>Barge</DisplayName><MovementType>water</MovementType>"
                      "<NPCPartyMember>Rower</NPCPartyMember><Icon>barge.png</Icon>" +
                          Milestone(1, "<Defense>4</Defense>") + Milestone(5, "<Defense>8</Defense>")));
    // Takes the whole set of definitions as bytes in memory, so the round trip needs no file.
    const std::vector<uint8_t> bytes = CaptureAllDefinitions();
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);
    // The image takes the place of what was loaded before. Were it added instead, the count or the
    // duplicate check would show it.
    EXPECT_EQ(GetUnitTypeCount(), 1);
    SmartPtr<CUnitType> type = Find("Boat");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetDisplayName(), "Barge");
    EXPECT_EQ(type->GetMovementType(), CUnitType::MOVEMENT_WATER);
    EXPECT_EQ(type->GetNPCPartyMembers(), std::vector<std::string>{"Rower"});
    EXPECT_EQ(type->GetIcon(), "barge.png");
    // Level 3 has no milestone: 4 + (3 - 1) / (5 - 1) * (8 - 4) = 6. The value can only be right
    // if both milestones came back from the image.
    EXPECT_FLOAT_EQ(type->GetBaseStatAtLevel(3, "Defense"), 6.0f);
}

TEST_F(UnitTypeTest, SettersKeepOneEntryPerSlotAndBoundTheAnimationIds)
{
    SmartPtr<CUnitType> type(new CUnitType());
    type->SetKeepAlive(0);   // in no registry: the test's reference alone keeps it
    EXPECT_EQ(type->GetShadowImage(), "Gfx/Decals/UnitShadow.png");
    EXPECT_FLOAT_EQ(type->GetTacticalModelScale(), -1.0f);
    EXPECT_FLOAT_EQ(type->GetClothMapScale(), 1.2f);
    EXPECT_EQ(type->CanBeDesigned(), 1);

    // Slot 13 is the one that GetEyeTexture reads. The second call replaces the first entry, and a
    // negative slot or a null path adds nothing, so one entry remains.
    type->SetTexture(13, "eyes_a.png");
    type->SetTexture(13, "eyes_b.png");
    type->SetTexture(-1, "ignored.png");
    type->SetTexture(2, nullptr);
    ASSERT_EQ(type->GetTextures().size(), 1u);
    EXPECT_EQ(type->GetEyeTexture(), "eyes_b.png");
    // Set to 0 so that the -1 for an index past the end is seen to come from the call.
    int32_t slot = 0;
    std::string path;
    type->GetTextureEntry(1, slot, path);
    EXPECT_EQ(slot, -1);

    // Ids from 0 to 160 are taken. The list tries both ends and the value just outside each, so
    // two of the four are stored.
    for (int32_t id : {161, -1, 160, 0}) {
        type->AddAnimationParticleEffect(id, "Sparks", 2.0f, "Swing", 0.0f, 1.0f, 0.0f);
    }
    EXPECT_EQ(type->GetAnimationParticleEffects().size(), 2u);
    EXPECT_EQ(type->GetAnimationParticleEffects().count(160), 1u);

    type->AddStartingSpellbook("Fire");
    // Spellbook names are compared without case, so this is the same book again and is not added.
    type->AddStartingSpellbook("FIRE");
    EXPECT_EQ(type->GetStartingSpellbooks().size(), 1u);

    // Colour texts: missing numbers count 0, each keeps its low 8 bits.
    EXPECT_EQ(type->SetField("Color_All", "255, 256"), 1);
    // Color_All has filled all 14 slots, and this overwrites slot 0 alone. The numbers are divided
    // by 255: 51 gives 0.2 and 153 gives 0.6. The fourth number is not used, so alpha is 1 and not
    // 7 / 255.
    EXPECT_EQ(type->SetField("Color_Skin", "51,102, 153, 7"), 1);
    ASSERT_EQ(type->GetColors().size(), 14u);
    EXPECT_FLOAT_EQ(type->GetColors()[0].rgba[0], 0.2f);
    EXPECT_FLOAT_EQ(type->GetColors()[0].rgba[2], 0.6f);
    EXPECT_FLOAT_EQ(type->GetColors()[0].rgba[3], 1.0f);
    // Slot 1 still has the value from Color_All: 255 gives 1, while 256 keeps its low 8 bits and
    // becomes 0.
    EXPECT_FLOAT_EQ(type->GetColors()[1].rgba[0], 1.0f);
    EXPECT_FLOAT_EQ(type->GetColors()[1].rgba[1], 0.0f);
}

TEST_F(UnitTypeTest, ChildrenAreAdoptedAndNamesResolvedAtTheEnd)
{
    CTestLog log;
    // The items have to be known before the types are finished, as that is when Blade and Relic
    // are looked up. The limit of one Relic in the world is what the two types below compete for.
    ReadXml("<GameItemTypes><GameItemType InternalName='Blade'><Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>"
            "</GameItemType><GameItemType InternalName='Relic'><Type>Accessory</Type><LimitInWorld>1</LimitInWorld>"
            "</GameItemType></GameItemTypes>");
    Load(Unit("First", "<AutoCreateEquipment>Relic</AutoCreateEquipment>") +
         Unit("Spear", "<Equipment>Blade</Equipment><Equipment>Ghost</Equipment>"
                       "<AutoCreateEquipment>Relic</AutoCreateEquipment>"
                       "<Medallions><All>one.png</All></Medallions><Medallions><All>two.png</All></Medallions>"
                       "<GameModifier><ModType>Unit</ModType><Attribute>UnlockAction</Attribute>"
                       "<StrVal>BuildTown</StrVal></GameModifier>"
                       "<Prereq><Type>Tech</Type><Attribute>Tech_Iron</Attribute></Prereq>"
                       "<ProductionRequirement><Type>Resource</Type><Attribute>Gold</Attribute><Value>5</Value>"
                       "</ProductionRequirement><Treasure><Item>Blade</Item></Treasure>"
                       "<EffectAttachment><DetailedViewOnly>0</DetailedViewOnly></EffectAttachment>") +
         Unit("Plain", "<Icon>p</Icon>"));
    SmartPtr<CUnitType> spear = Find("Spear");
    ASSERT_TRUE(spear);
    // Blade is found and Ghost is not. An unknown item is dropped with a warning and does not stop
    // the rest of the type from loading.
    EXPECT_EQ(spear->GetEquipmentCount(), 1);
    EXPECT_EQ(log.Count("WARNING: UnitType Spear: the item type Ghost does not exist"), 1u);
    // The relic's one instance went to the type read first.
    EXPECT_EQ(spear->GetAutoCreateEquipmentCount(), 0);
    SmartPtr<CUnitType> first = Find("First");
    EXPECT_EQ(first->GetAutoCreateEquipmentCount(), 1);
    ASSERT_NE(spear->PeekMedallions(), nullptr);
    // A type has one medallion list, so the second Medallions element replaces the first.
    EXPECT_STREQ(spear->PeekMedallions()->GetMedallion(0), "two.png");
    // Comes from the GameModifier child, whose UnlockAction attribute names BuildTown.
    EXPECT_TRUE(spear->CanBuildTown());
    EXPECT_EQ(spear->GetPrereqs().size(), 1u);
    EXPECT_EQ(spear->GetProductionRequirements().size(), 1u);
    EXPECT_EQ(spear->GetTreasures().size(), 1u);
    EXPECT_EQ(spear->GetEffectAttachments().size(), 1u);
    SmartPtr<CUnitType> plain = Find("Plain");
    // Plain has no Medallions element, yet it gets a list when the load ends.
    ASSERT_NE(plain->PeekMedallions(), nullptr);

    // The names were used up: a second end of load adds nothing.
    spear->OnEndLoadData();
    EXPECT_EQ(spear->GetEquipmentCount(), 1);
    // A child of another class than its type id names is refused.
    SmartPtr<CDataDefObject> stranger(CreateGenericDataDef());
    stranger->SetKeepAlive(0);   // held by the test alone
    // A generic definition is given a type id that it does not match. AddChild has to look at the
    // real class, since going by the id alone would treat the object as something it is not.
    stranger->SetTypeID(3);
    EXPECT_EQ(spear->AddChild(stranger.Get()), 0);
}

// A set large enough to be finished on several threads: every type is
// finished, and an item at its world limit still goes to the types first in
// the list, whichever thread finishes them.
TEST_F(UnitTypeTest, ALargeSetFinishedOnThreadsHandsLimitedItemsOutInListOrder)
{
    constexpr int TYPES = 300;
    constexpr int LIMIT = 7;
    ReadXml("<GameItemTypes><GameItemType InternalName='Relic'><Type>Accessory</Type><LimitInWorld>" +
            std::to_string(LIMIT) + "</LimitInWorld></GameItemType></GameItemTypes>");
    std::string types;
    for (int i = 0; i < TYPES; ++i) {
        const std::string name = "Type" + std::to_string(i);
        // Each type asks for one Relic, of which there are 7, and for one item that does not
        // exist. The first shows who was served, the second leaves one warning per finished type.
        types += Unit(name.c_str(), "<AutoCreateEquipment>Relic</AutoCreateEquipment><Equipment>Ghost</Equipment>");
    }
    CTestLog log;
    Load(types);
    ASSERT_EQ(GetUnitTypeCount(), TYPES);
    for (int i = 0; i < TYPES; ++i) {
        SmartPtr<CUnitType> type;
        // The index follows the list order, so types 0 to 6 must hold a Relic and type 7 is the
        // first without.
        type.Attach(GetUnitTypeByIndex(i));
        ASSERT_TRUE(type);
        EXPECT_EQ(type->GetAutoCreateEquipmentCount(), i < LIMIT ? 1 : 0) << type->GetInternalName();
        EXPECT_NE(type->PeekMedallions(), nullptr) << type->GetInternalName();
    }
    // Exactly one warning per type: fewer would mean a type was skipped or a line was lost between
    // threads, more that a type was finished twice.
    EXPECT_EQ(log.Count("the item type Ghost does not exist"), size_t(TYPES));
}

TEST_F(UnitTypeTest, CopyOwnsItsRulesAndRequirementsAndGetsAnEmptyMedallionList)
{
    Load(Unit("Spear", "<Medallions><All>one.png</All></Medallions>"
                       "<ProductionRequirement><Type>Resource</Type><Attribute>Gold</Attribute></ProductionRequirement>"
                       "<EquipmentUpgradeDef><EquipmentSlot>Weapon</EquipmentSlot></EquipmentUpgradeDef>"
                       "<HideInSetupLists>1</HideInSetupLists><Texture_Hair>hair.png</Texture_Hair>"
                       "<IsWandering>1</IsWandering><DisplayName>Spearman</DisplayName>"));
    SmartPtr<CUnitType> source = Find("Spear");
    ASSERT_TRUE(source);
    SmartPtr<CUnitType> copy(new CUnitType(source.Get()));
    copy->SetKeepAlive(0);   // in no registry: the test's reference alone keeps it
    // Holds because no other unit type is created between the source and its copy. Creating one in
    // between would break this check.
    EXPECT_EQ(copy->GetSequenceNumber(), source->GetSequenceNumber() + 1);
    EXPECT_EQ(copy->GetDisplayName(), "Spearman");
    // The source is wandering, but this flag is not carried over.
    EXPECT_EQ(copy->IsWandering(), 0);
    ASSERT_EQ(copy->GetEquipmentUpgrades().size(), 1u);
    // The pointers must differ while the contents agree. A shared rule would let a change to the
    // copy alter the source as well.
    EXPECT_NE(copy->GetEquipmentUpgrades()[0], source->GetEquipmentUpgrades()[0]);
    EXPECT_TRUE(copy->GetEquipmentUpgrades()[0]->IsWeaponUpgrade());
    ASSERT_EQ(copy->GetProductionRequirements().size(), 1u);
    EXPECT_NE(copy->GetProductionRequirements()[0], source->GetProductionRequirements()[0]);
    ASSERT_NE(copy->PeekMedallions(), nullptr);
    EXPECT_NE(copy->PeekMedallions(), source->PeekMedallions());
    // The copy has a medallion list of its own, but an empty one: the source's one.png is not
    // taken along.
    EXPECT_STREQ(copy->PeekMedallions()->GetMedallion(0), "");

    // The reset keeps what it must and drops the rest.
    source->ResetToDefaults();
    EXPECT_EQ(source->GetDisplayName(), "");
    EXPECT_EQ(source->GetEquipmentUpgrades().size(), 0u);
    EXPECT_EQ(source->PeekMedallions(), nullptr);
    // The hidden flag, the textures and the wandering flag survive the reset, so code that reuses
    // a reset type has to clear them itself if it wants the defaults.
    EXPECT_EQ(source->GetHideInSetupLists(), 1);
    EXPECT_EQ(source->GetTextures().size(), 1u);
    EXPECT_EQ(source->IsWandering(), 1);
}

TEST_F(UnitTypeTest, LookupsCheckTheNameAndSkipUnratedNPCs)
{
    // The test needs two names with the same hash. If the hash function changes and this fails,
    // another colliding pair has to be found, or the lookup below proves nothing.
    ASSERT_EQ(HashDefName("UAP"), HashDefName("UB0"));
    Load(Unit("UAP", "<Class>Ranger</Class><RaceType>Elf</RaceType>") +
         Unit("UB0", "<DisplayName>Ranger</DisplayName><RaceType>Man</RaceType>"
                     "<NPCSpawnLikelihood>3</NPCSpawnLikelihood>") +
         Unit("Third", "<Class>Ranger</Class><RaceType>Dwarf</RaceType><NPCSpawnLikelihood>2</NPCSpawnLikelihood>"
                       "<SpawnRating>4</SpawnRating>"));
    // UAP was loaded first and has the same hash, so a lookup that went by the hash alone could
    // return it.
    SmartPtr<CUnitType> second = Find("ub0");
    ASSERT_TRUE(second);
    EXPECT_STREQ(second->GetInternalName(), "UB0");
    // UB0 has likelihood 3 and no rating (-1): it does not count as 2^32-1.
    EXPECT_EQ(GetHighestNPCSpawnRating(), 4u);

    struct SCase
    {
        const char* name;
        const char* race;
        int32_t allowNameOnly;
        const char* found;
    };
    // UB0 has no Class, and its display name is matched instead. With name-only matching allowed,
    // an unknown race gives Third and not UAP, so the last type of that class wins. The class name
    // is compared with case, so "ranger" finds nothing, and neither does a null name.
    const SCase cases[] = {
        {"Ranger", "Man", 0, "UB0"},   {"Ranger", "Elf", 0, "UAP"},  {"Ranger", "Orc", 1, "Third"},
        {"Ranger", "Orc", 0, nullptr}, {"ranger", "Elf", 1, nullptr}, {nullptr, "Elf", 1, nullptr},
    };
    for (const SCase& c : cases) {
        // A std::string must not be built from a null pointer, so the null row gets a text of its
        // own.
        SCOPED_TRACE(std::string(c.name != nullptr ? c.name : "null") + "/" + c.race);
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByClassAndRace(c.name, c.race, c.allowNameOnly));
        if (c.found == nullptr) {
            EXPECT_FALSE(type);
        } else {
            ASSERT_TRUE(type);
            EXPECT_STREQ(type->GetInternalName(), c.found);
        }
    }
    SmartPtr<CUnitType> bySerial;
    bySerial.Attach(FindUnitTypeBySerial(second->GetSequenceNumber()));
    // The lookup gives the registered object itself, not a copy.
    EXPECT_EQ(bySerial.Get(), second.Get());
}

TEST_F(UnitTypeTest, PurgeWaitsForDeletedDesignsStillInUse)
{
    Load(Unit("Kept", "<Icon>k</Icon>") + Unit("Design", "<Icon>d</Icon>") + Unit("Other", "<Icon>o</Icon>"));
    // These references keep both objects alive after the registry has let them go, which the last
    // check needs.
    SmartPtr<CUnitType> design = Find("Design");
    SmartPtr<CUnitType> other = Find("Other");
    // Marking a type does not remove it. That happens in the purge, which first asks the callback
    // whether the type is still in use.
    design->SetPendingDeletion(1);
    other->SetPendingDeletion(1);
    bool designInUse = true;
    // The flag is captured by reference, so setting it to false below changes the answer the same
    // callback gives in the second purge.
    const auto inUse = [&designInUse](const CUnitType& type) {
        return designInUse && std::string(type.GetInternalName()) == "Design";
    };
    PurgeDeletedUnitTypes(inUse);
    // Other is gone and Design stays because it is in use. The pending state must remain set, or
    // nobody would know that another purge is needed.
    EXPECT_EQ(GetUnitTypeCount(), 2);
    EXPECT_FALSE(Find("Other"));
    EXPECT_TRUE(IsUnitTypeDeletionPending());

    designInUse = false;
    PurgeDeletedUnitTypes(inUse);
    EXPECT_EQ(GetUnitTypeCount(), 1);
    EXPECT_FALSE(IsUnitTypeDeletionPending());
    // The test's references outlive the registry's.
    EXPECT_STREQ(design->GetInternalName(), "Design");
}

TEST_F(UnitTypeTest, HostileRecordCountFailsTheBlock)
{
    CTestLog log;
    // The count is one above the limit, the smallest value that must be refused. Without the
    // check, the reader would go on to look for that many records in 32 bytes of zeros.
    auto reader = MakeReadableStream([](CSaveArchive& writer) {
        writer.WriteInt32(5);
        writer.WriteInt32(int32_t(MAX_UNIT_TYPE_RECORDS + 1));
        for (int i = 0; i < 8; ++i) {
            writer.WriteInt32(0);
        }
    });
    // The failure is reported through the result and the log, and no half-read type is left in the
    // registry.
    EXPECT_EQ(LoadAllUnitTypes(reader.get()), 0);
    EXPECT_EQ(GetUnitTypeCount(), 0);
    EXPECT_GE(log.Count("ERROR: "), 1u);
}

TEST_F(UnitTypeTest, RichTypeSurvivesTheImageByteForByte)
{
    ReadXml("<GameItemTypes><GameItemType InternalName='Blade'><Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>"
            "</GameItemType><GameItemType InternalName='Mask'><Type>Face</Type><CanBeEquipped>1</CanBeEquipped>"
            "</GameItemType></GameItemTypes>");
    Load(Unit("Spear", "<Equipment>Blade</Equipment><Equipment>Mask</Equipment><AutoCreateEquipment>Blade"
                       "</AutoCreateEquipment><Texture_Hair>hair.png</Texture_Hair><Color_Metal>10, 20, 30</Color_Metal>"
                       "<AnimationParticleEffect>Attack1, Sparks</AnimationParticleEffect>"
                       "<AnimationParticleEffect>Attack Sparks,0,2</AnimationParticleEffect><Rarity>0.5</Rarity>"
                       "<MinSpawn>2</MinSpawn><OnSelectSFX>hail.ogg</OnSelectSFX><TacticalModelScale>0.7"
                       "</TacticalModelScale><BattleAnimationBehavior>boat</BattleAnimationBehavior>"
                       "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                       "<StrVal>Attack</StrVal><Value>2</Value></GameModifier>"
                       "<EquipmentUpgradeDef><EquipmentSlot>Weapon</EquipmentSlot><ComparisonAttribute>Attack"
                       "</ComparisonAttribute><ForUpgradeActionOnly>1</ForUpgradeActionOnly></EquipmentUpgradeDef>"
                       "<Medallions><All>m.png</All></Medallions>" +
                           Milestone(1, "<Attack>3</Attack>")));
    const std::vector<uint8_t> bytes = CaptureAllDefinitions();
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);
    // Loading the image and capturing again must give the same bytes. This also catches a field
    // that is lost or reordered on the way and has no check of its own below.
    EXPECT_EQ(CaptureAllDefinitions(), bytes);
    SmartPtr<CUnitType> type = Find("Spear");
    ASSERT_TRUE(type);
    ASSERT_EQ(type->GetEquipmentCount(), 2);
    SmartPtr<CGameItemType> first;
    first.Attach(type->GetEquipmentByIndex(0));
    // The XML names Blade first, but Mask comes out at index 0. Equipment is not kept in the order
    // of the XML, so an index must not be taken for a position in the file.
    EXPECT_STREQ(first->GetInternalName(), "Mask");
    EXPECT_EQ(type->GetAutoCreateEquipmentCount(), 1);
    EXPECT_EQ(type->GetColors().size(), 1u);
    EXPECT_EQ(type->GetBattleAnimationBehavior(), 3);
    EXPECT_FLOAT_EQ(type->GetMinSpawn(), 2.0f);
    EXPECT_EQ(type->GetModifiers().size(), 1u);
    ASSERT_EQ(type->GetEquipmentUpgrades().size(), 1u);
    EXPECT_EQ(type->GetEquipmentUpgrades()[0]->IsForUpgradeActionOnly(), 1);
    EXPECT_STREQ(type->PeekMedallions()->GetMedallion(0), "m.png");
    // An animation type's name gives the entry, missing pieces their
    // defaults; a name that is no type stores nothing.
    EXPECT_EQ(type->FindKeptField("AnimationParticleEffect"), nullptr);
    // The first of the two elements names just a type and an effect. The second starts with
    // "Attack Sparks", which is no animation type, so one entry is stored and the offset of 2
    // below is a default, not that element's number.
    ASSERT_EQ(type->GetAnimationParticleEffects().size(), 1u);
    ASSERT_EQ(type->GetAnimationParticleEffects().count(17), 1u);
    const CUnitType::SAnimationParticleEffect& effect = type->GetAnimationParticleEffects().at(17);
    EXPECT_EQ(effect.effectName, "Sparks");
    EXPECT_FLOAT_EQ(effect.scale, 1.0f);
    EXPECT_EQ(effect.eventType, "");
    EXPECT_FLOAT_EQ(effect.offset[1], 2.0f);
    EXPECT_FLOAT_EQ(effect.offset[2], 0.0f);
}
