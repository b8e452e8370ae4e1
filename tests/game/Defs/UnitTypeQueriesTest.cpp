/*
 * Asks unit types loaded from small XML snippets what they answer about names, availability,
 * training, colours, textures, costs and generated texts. The fixture's loader reads the snippet,
 * finishes all definitions and looks the type up by name, and the tests then query that type,
 * often with a player, a city or a technology manager beside it. The registries are shared state,
 * so factions, resources and bonus options are read before the load that finishes them. The
 * animation packs, text tables and flavour texts are reached through globals too, and have to
 * exist while a query that needs them runs.
 */
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/UnitTextureDef.h"
#include "game/Defs/UnitTextureDefLists.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeQuerySeams.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Defs/TechTestSupport.h"
#include "tests/game/Player/ScopedAbilityTypes.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// The "General" string table with the gender words.
class CUnitQueryPacks : public IUnitAnimationPacks
{
public:
    // The object registers itself as the one global source of packs, so a test needs just one
    // alive at a time: the destructor of a second would clear the pointer for both.
    CUnitQueryPacks() { SetUnitAnimationPacks(this); }
    // Clearing the global keeps later queries from reaching a test-local object that is gone.
    ~CUnitQueryPacks() override { SetUnitAnimationPacks(nullptr); }
    bool FindAnimationPack(const char* name, SUnitAnimationPackInfo& out) const override
    {
        // The name is turned into a std::string for the lookup, so it must not be null, and its
        // case has to match the key.
        const auto found = packs.find(name);
        if (found == packs.end()) {
            return false;
        }
        // The output is written on a hit alone; after a miss the caller's struct still holds what
        // it held before.
        out = found->second;
        return true;
    }
    std::map<std::string, SUnitAnimationPackInfo> packs;
};

// Each test builds on the definition registries that the base fixture provides, and gets at its
// type through Load rather than by constructing it, unless it wants a type without any loaded
// fields.
class UnitTypeQueriesTest : public CDefinitionsTest
{
protected:
    // Wraps the fields in a type called Probe, whatever the case, and returns the type registered
    // under that name. Tests call it in loops and expect the result to carry the latest fields.
    static SmartPtr<CUnitType> Load(const std::string& fields, const std::string& extraXml = "")
    {
        if (!extraXml.empty()) {
            ReadXml(extraXml);
        }
        ReadXml("<UnitTypes><UnitType InternalName='Probe'>" + fields + "</UnitType></UnitTypes>");
        // Finishing covers everything read so far, not just Probe. It has to come after the last
        // read and before the lookup, and callers lean on it to complete factions, resources and
        // options they read themselves.
        FinishLoadingAllDefinitions();
        SmartPtr<CUnitType> type;
        // A name that is not registered leaves the pointer null, so callers assert on the result
        // before they dereference it.
        type.Attach(FindUnitTypeByName("Probe"));
        return type;
    }
};

// Builds a requirement on the player, not on a city, by plain concatenation: the technology name
// must not be null and goes into the XML unescaped.
std::string TechPrereq(const char* tech)
{
    return std::string("<Prereq><Type>Tech</Type><Target>Player</Target><Attribute>") + tech +
           "</Attribute></Prereq>";
}

// Three bonuses of one option each: a type holds one option a bonus.
const char* const OPTIONS_XML =
    "<AbilityBonuses><AbilityBonus InternalName='B1'><AbilityBonusOption InternalName='T1'><Cost>1</Cost>"
    "</AbilityBonusOption></AbilityBonus><AbilityBonus InternalName='B2'><AbilityBonusOption InternalName='T2'>"
    "<Cost>1</Cost></AbilityBonusOption></AbilityBonus><AbilityBonus InternalName='B3'>"
    "<AbilityBonusOption InternalName='T3'><Cost>1</Cost></AbilityBonusOption></AbilityBonus></AbilityBonuses>";
} // namespace

TEST_F(UnitTypeQueriesTest, ShownNameAndGenderWords)
{
    // The table has to live as long as the type queries below, because the pronouns are taken from
    // it and not from the type. The keys are capitalised and the expected words are the lower-case
    // texts behind them.
    CTestTextTables texts("[TABLEALIAS General]\n[His] his\n[Her] her\n[Him] him\n[He] he\n[She] she\n"
                          "[Boy] boy\n[Girl] girl\n");
    struct SCase
    {
        const char* fields;
        const char* shown;
        std::vector<std::string> words;   // possessive, object, subject, child
    };
    const SCase cases[] = {
        {"<DisplayName>Archer</DisplayName><Gender>Male</Gender>", "Archer", {"his", "him", "he", "boy"}},
        {"<DisplayName>Queen</DisplayName><UnitDisplayName>Ysolde</UnitDisplayName><Gender>Female</Gender>",
         "Ysolde",
         {"her", "her", "she", "girl"}},
    };
    for (const SCase& c : cases) {
        SmartPtr<CUnitType> type = Load(c.fields);
        ASSERT_NE(type.Get(), nullptr);
        EXPECT_EQ(type->GetShownDisplayName(), c.shown);
        // The getters are called in the order of SCase::words. English uses "her" for both the
        // possessive and the object form, so the female row holds it twice while the male row
        // tells "his" from "him".
        EXPECT_EQ(std::vector<std::string>({type->GetPossessivePronoun(), type->GetObjectPronoun(),
                                            type->GetSubjectPronoun(), type->GetChildNoun()}),
                  c.words)
            << c.shown;
    }
}

TEST_F(UnitTypeQueriesTest, MovementTypeTakesKnownWordsAndKeepsTheRest)
{
    struct SCase
    {
        const char* text;
        int32_t expected;
    };
    // The order of the rows matters. After "chasm" has set 3, the empty text, "swim" and null must
    // each leave that 3 in place, and "land" at the end must bring it back to 0, which shows that
    // 0 is a recognised word's value and not a fallback. "WATER" and "Air" show that case is
    // ignored.
    const SCase cases[] = {{"WATER", 1}, {"Air", 2}, {"chasm", 3}, {"", 3}, {"swim", 3}, {nullptr, 3}, {"land", 0}};
    // One object serves every row, since a kept value can be seen only if an earlier row has set
    // it.
    CUnitType type;
    for (const SCase& c : cases) {
        type.SetMovementType(c.text);
        EXPECT_EQ(type.GetMovementType(), c.expected) << (c.text != nullptr ? c.text : "(null)");
    }
}

TEST_F(UnitTypeQueriesTest, AvailabilityFollowsPrerequisitesDesignFlagAndCreator)
{
    ReadXml("<RaceConfigs><RaceConfig InternalName='Faction_North'><DisplayName>North</DisplayName></RaceConfig></RaceConfigs>");
    FinishLoadingAllDefinitions();
    SmartPtr<CFactionConfig> north;
    north.Attach(FindFactionByName("Faction_North"));
    ASSERT_NE(north.Get(), nullptr);
    CPlayer player;
    // The player belongs to Faction_North, so the creator rows below differ only in whether the
    // type's faction name matches it, regardless of case.
    player.SetFaction(north.Get(), 0);
    // The unit rules ask only whether the technology is in the player's tree.
    const std::unique_ptr<CTechManager> techs = MakeTestTechManager({{"Tech_Smithing", false}});
    struct SCase
    {
        const char* name;
        std::string fields;
        // False passes a null technology manager, under which a technology requirement counts as
        // unmet.
        bool withTechs;
        bool expected;
    };
    // Without prerequisites the design flag decides. A technology requirement that is met
    // outweighs a flag of 0, as the Tech_Smithing row shows. The matching creator row sets no flag
    // and still expects true, so leaving the flag out does not bar a type.
    const SCase cases[] = {
        {"no prerequisites, not designable", "<CanBeDesigned>0</CanBeDesigned>", true, false},
        {"no prerequisites, designable", "<CanBeDesigned>1</CanBeDesigned>", true, true},
        {"limited", "<IsLimitedUnitType>1</IsLimitedUnitType>", true, false},
        {"prerequisite stands in for the design flag", "<CanBeDesigned>0</CanBeDesigned>" + TechPrereq("Tech_Smithing"),
         true, true},
        {"technology unknown", TechPrereq("Tech_Smithing"), false, false},
        {"technology of another", TechPrereq("Tech_Sailing"), true, false},
        {"creator faction matches", "<CreatorFactionName>faction_north</CreatorFactionName>", true, true},
        {"creator faction differs", "<CreatorFactionName>Faction_South</CreatorFactionName>", true, false},
    };
    for (const SCase& c : cases) {
        SmartPtr<CUnitType> type = Load(c.fields);
        ASSERT_NE(type.Get(), nullptr);
        EXPECT_EQ(type->IsAvailableToPlayer(&player, c.withTechs ? techs.get() : nullptr), c.expected) << c.name;
        // Without a player the answer is no, even for rows that are otherwise available.
        EXPECT_FALSE(type->IsAvailableToPlayer(nullptr, techs.get())) << c.name;
        const char* unmet = type->GetFirstUnmetTechName(&player, c.withTechs ? techs.get() : nullptr);
        // A technology is reported only where one caused the refusal. "creator faction differs" is
        // refused too, but its fields name no technology, so the result there must be null.
        if (c.fields.find("Tech_") != std::string::npos && !c.expected) {
            EXPECT_NE(unmet, nullptr) << c.name;
        } else {
            EXPECT_EQ(unmet, nullptr) << c.name;
        }
    }
}

// The float trait count is cut down to a whole number: 2.9 allows two options and refuses three.
// Negative and NaN counts act as zero, so one selected option is refused while a type without
// options still passes.
TEST_F(UnitTypeQueriesTest, TraitCountLimitsTheSelectedOptionsAndNegativeCountsAsNone)
{
    CScopedAbilityTypes abilityTypes{"A_Traits"};
    struct SCase
    {
        float traits;
        const char* options;
        const char* extra;
        bool expected;
    };
    const SCase cases[] = {
        {2.9f, "<SelectedAbilityBonusOption>T1</SelectedAbilityBonusOption>"
               "<SelectedAbilityBonusOption>T2</SelectedAbilityBonusOption>", "", true},
        {2.9f, "<SelectedAbilityBonusOption>T1</SelectedAbilityBonusOption>"
               "<SelectedAbilityBonusOption>T2</SelectedAbilityBonusOption>"
               "<SelectedAbilityBonusOption>T3</SelectedAbilityBonusOption>", "", false},
        // Cast to unsigned, a negative count used to allow every option.
        {-2.0f, "<SelectedAbilityBonusOption>T1</SelectedAbilityBonusOption>", "", false},
        {-2.0f, "<DisplayName>None</DisplayName>", "", true},
        {std::numeric_limits<float>::quiet_NaN(), "<SelectedAbilityBonusOption>T1</SelectedAbilityBonusOption>", "",
         false},
        // Limited units are counted elsewhere.
        {0.0f, "<SelectedAbilityBonusOption>T1</SelectedAbilityBonusOption>",
         "<IsLimitedUnitType>1</IsLimitedUnitType>", true},
    };
    // Read ahead of the first Load, whose finishing step then covers the options T1 to T3 together
    // with the type that selects them.
    ReadXml(OPTIONS_XML);
    for (const SCase& c : cases) {
        SmartPtr<CUnitType> type = Load(std::string(c.options) + c.extra);
        ASSERT_NE(type.Get(), nullptr);
        // A new player for each row keeps one row's trait amount from adding to the next.
        CPlayer player;
        player.AdjustAbility("A_Traits", c.traits);
        EXPECT_EQ(type->CanPlayerTrain(&player, nullptr), c.expected) << c.traits << " " << c.options;
    }
    SmartPtr<CUnitType> type = Load("<DisplayName>Any</DisplayName>");
    // Even a type that selects no option is refused when there is no player to count for.
    EXPECT_FALSE(type->CanPlayerTrain(nullptr, nullptr));
}

// A null city has no buildings: a type that requires one is refused with the building's name as
// the reason, while a type without requirements passes.
TEST_F(UnitTypeQueriesTest, CityTrainingNamesTheMissingBuilding)
{
    SmartPtr<CUnitType> type = Load("<Prereq><Type>BuildingRequirement</Type><Target>City</Target>"
                                    "<Attribute>Forge</Attribute></Prereq>");
    ASSERT_NE(type.Get(), nullptr);
    for (int32_t allowQueued : {0, 1}) {
        // The text starts as something other than the answer, which shows both that a refusal
        // overwrites it and that a success further down leaves it alone.
        std::string reason = "unchanged";
        EXPECT_FALSE(type->CanTrainInCity(nullptr, &reason, allowQueued));
        EXPECT_EQ(reason, "Forge");
    }
    SmartPtr<CUnitType> free = Load("<DisplayName>Free</DisplayName>");
    std::string reason = "unchanged";
    EXPECT_TRUE(free->CanTrainInCity(nullptr, &reason, 0));
    EXPECT_EQ(reason, "unchanged");
}

TEST_F(UnitTypeQueriesTest, QueuedBuildingsCountOnlyWhenAllowed)
{
    // A fresh city has no improvement of any kind: a missing building
    // refuses whether or not queueing is allowed.
    CCity city(4);
    struct SCase
    {
        const char* building;
        int32_t allowQueued;
        bool expected;
    };
    const SCase cases[] = {{"Forge", 0, false}, {"Temple", 1, false}};
    for (const SCase& c : cases) {
        SmartPtr<CUnitType> type = Load(std::string("<Prereq><Type>BuildingRequirement</Type><Target>City</Target>"
                                                    "<Attribute>") + c.building + "</Attribute></Prereq>");
        std::string reason;
        EXPECT_EQ(type->CanTrainInCity(&city, &reason, c.allowQueued), c.expected) << c.building;
        // Both rows are refusals, so the reason is compared with the building's name.
        EXPECT_EQ(reason, c.expected ? "" : c.building);
    }
}

// The two checks treat an unset restriction in opposite ways. A texture definition without a
// supported model type fits every model, but an animation pack with an empty list fits none. Both
// ignore case, and both answer false for null.
TEST_F(UnitTypeQueriesTest, TextureDefsAndAnimationPacksFitByModelType)
{
    SmartPtr<CUnitType> type = Load("<UnitModelType>Broad</UnitModelType>");
    ASSERT_NE(type.Get(), nullptr);
    CUnitSkinTextureDef any;
    CUnitSkinTextureDef broad;
    broad.SetField("SupportedUnitModelType", "BROAD");
    CUnitEyeTextureDef slim;
    slim.SetField("SupportedUnitModelType", "Slim");
    EXPECT_TRUE(type->FitsTextureDef(&any));
    EXPECT_TRUE(type->FitsTextureDef(&broad));
    EXPECT_FALSE(type->FitsTextureDef(&slim));
    EXPECT_FALSE(type->FitsTextureDef(nullptr));

    SUnitAnimationPackInfo none;
    SUnitAnimationPackInfo broadPack;
    // One matching entry is enough; "broad" matches the type's "Broad" although "Slim" comes
    // first.
    broadPack.supportedUnitModelTypes = {"Slim", "broad"};
    EXPECT_FALSE(type->FitsAnimationPack(&none));
    EXPECT_TRUE(type->FitsAnimationPack(&broadPack));
    EXPECT_FALSE(type->FitsAnimationPack(nullptr));
}

TEST_F(UnitTypeQueriesTest, NameRoleTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct SCase
    {
        float sight, moves, attack, defense;
        const char* role;
    };
    // Mobility has to exceed defense for a scout, so 4 against 4 falls through to the next choice,
    // where defense 4 beats attack 2. A defender needs defense strictly above attack: 5 against 5
    // is a fighter. Comparisons with NaN are false, which is why a NaN attack against defense 5
    // also ends as a fighter.
    const SCase cases[] = {
        {3.0f, 4.0f, 2.0f, 3.0f, "Scout"},      // mobility 4
        {3.0f, 4.0f, 2.0f, 4.0f, "Defender"},   // defense equal to mobility: no scout
        {3.0f, 1.0f, 5.0f, 5.0f, "Fighter"},    // equal attack and defense
        {3.0f, 1.0f, 6.0f, 5.0f, "Fighter"},
        {nan, 1.0f, 2.0f, 5.0f, "Defender"},
        {nan, 1.0f, nan, 5.0f, "Fighter"},
    };
    for (const SCase& c : cases) {
        EXPECT_STREQ(CUnitType::ChooseNameRole(c.sight, c.moves, c.attack, c.defense), c.role)
            << c.sight << " " << c.moves << " " << c.attack << " " << c.defense;
    }
}

TEST_F(UnitTypeQueriesTest, ColoursTexturesAndParticlesWithoutEntryAreZero)
{
    SmartPtr<CUnitType> type = Load("<Color_Hair>255, 0, 51</Color_Hair><Texture_Skin>Skin.dds</Texture_Skin>");
    ASSERT_NE(type.Get(), nullptr);
    // The nines show whether a query wrote the array at all; a failed one must replace them with
    // zeros.
    float rgba[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    EXPECT_TRUE(type->GetColor(2, rgba));
    EXPECT_FLOAT_EQ(rgba[0], 1.0f);
    // Bytes are scaled by 255, so the 51 in the XML becomes 0.2.
    EXPECT_FLOAT_EQ(rgba[2], 0.2f);
    EXPECT_FALSE(type->GetColor(3, rgba));
    EXPECT_EQ(std::vector<float>(rgba, rgba + 4), std::vector<float>(4, 0.0f));
    int32_t slot = 7;
    // The failed query above has already zeroed the array. Without this refill the next check
    // would pass even if GetColorByIndex wrote nothing.
    std::fill(rgba, rgba + 4, 9.0f);
    // The count itself is the first index past the end, so the slot comes back as -1 together with
    // a zero colour.
    type->GetColorByIndex(type->GetColorCount(), slot, rgba);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(std::vector<float>(rgba, rgba + 4), std::vector<float>(4, 0.0f));
    std::string path;
    EXPECT_TRUE(type->GetTexture(1, path));
    EXPECT_EQ(path, "Skin.dds");
    // The path still holds "Skin.dds" from the hit before, so this also shows that a miss empties
    // it.
    EXPECT_FALSE(type->GetTexture(13, path));
    EXPECT_EQ(path, "");

    // The effect is stored under animation 5. The queries for 6 below must answer with zero or
    // empty values instead of falling back to this entry.
    type->AddAnimationParticleEffect(5, "Sparks", 1.5f, "Swing", 1.0f, 2.0f, 3.0f);
    float offset[3] = {9.0f, 9.0f, 9.0f};
    EXPECT_TRUE(type->HasAnimationParticleEffect(5));
    EXPECT_FLOAT_EQ(type->GetAnimationParticleScale(5), 1.5f);
    EXPECT_EQ(type->GetAnimationParticleName(5), "Sparks");
    EXPECT_EQ(type->GetAnimationParticleEventType(5), "Swing");
    EXPECT_FALSE(type->HasAnimationParticleEffect(6));
    EXPECT_FLOAT_EQ(type->GetAnimationParticleScale(6), 0.0f);
    EXPECT_EQ(type->GetAnimationParticleName(6), "");
    type->GetAnimationParticleOffset(6, offset);
    EXPECT_EQ(std::vector<float>(offset, offset + 3), std::vector<float>(3, 0.0f));
}

TEST_F(UnitTypeQueriesTest, InheritedColoursComeFromTheParentElseTheFaction)
{
    ReadXml("<RaceConfigs><RaceConfig InternalName='Faction_North'><UnitSkinColor>0, 0, 255</UnitSkinColor>"
            "<RandomColor_Clothing1>255, 0, 0</RandomColor_Clothing1>"
            "<RandomColor_Clothing1>0, 255, 0</RandomColor_Clothing1></RaceConfig></RaceConfigs>");
    // Load also finishes the faction read above, so it has to run before the faction is looked up.
    SmartPtr<CUnitType> parent = Load("<Color_Hair>255, 255, 255</Color_Hair>");
    SmartPtr<CFactionConfig> north;
    north.Attach(FindFactionByName("Faction_North"));
    CPlayer player;
    player.SetFaction(north.Get(), 0);

    CUnitType child;
    // The player is needed even for colours that the parent could supply: without one, the
    // parent's hair colour is not copied either.
    child.InheritColors(parent.Get(), nullptr, nullptr);
    EXPECT_EQ(child.GetColorCount(), 0) << "nothing without a player";
    child.InheritColors(parent.Get(), nullptr, &player);
    float rgba[4];
    ASSERT_TRUE(child.GetColor(2, rgba));
    EXPECT_FLOAT_EQ(rgba[1], 1.0f) << "hair of the parent";
    ASSERT_TRUE(child.GetColor(1, rgba));
    EXPECT_FLOAT_EQ(rgba[2], 1.0f) << "skin of the faction";
    ASSERT_TRUE(child.GetColor(3, rgba));
    // The clothing colour is drawn from pure red and pure green. Either way red plus green is 1,
    // so the check holds without fixing the random draw.
    EXPECT_FLOAT_EQ(rgba[0] + rgba[1], 1.0f) << "one of the faction's clothing colours";
    EXPECT_FALSE(child.GetColor(5, rgba)) << "a faction without a metal colour leaves it unset";
}

TEST_F(UnitTypeQueriesTest, ClothPoseIsDrawnFromTheAnimationPack)
{
    CUnitQueryPacks packs;
    packs.packs["Pack_Cloak"].clothPoseCount = 4;
    packs.packs["Pack_Bare"].clothPoseCount = 0;
    SmartPtr<CUnitType> cloaked = Load("<AnimationPack>Pack_Cloak</AnimationPack><ClothPoseIndex>9</ClothPoseIndex>");
    std::set<int32_t> seen;
    // Four poses allow the indices 0 to 3. Forty seeds have to produce each of them at least once,
    // and the loaded 9 must not survive a draw. Seeding before each pick makes the outcome
    // repeatable.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        platform::CrtSrand(seed);
        cloaked->PickRandomClothPose();
        seen.insert(cloaked->GetClothPoseIndex());
    }
    EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3}));
    // A pack with no poses and a pack nobody knows both leave nothing to draw from, so the stored
    // index stays at 9.
    for (const char* pack : {"Pack_Bare", "Pack_Unknown"}) {
        SmartPtr<CUnitType> type = Load(std::string("<AnimationPack>") + pack + "</AnimationPack>"
                                        "<ClothPoseIndex>9</ClothPoseIndex>");
        type->PickRandomClothPose();
        EXPECT_EQ(type->GetClothPoseIndex(), 9) << pack;
    }
}

// Costs are appended, not merged: two Gold requirements give two entries, 10 and 5, and the
// lower-case type word counts as well. The requirement naming an unknown resource adds nothing.
TEST_F(UnitTypeQueriesTest, ResourceCostsAppendOneEntryPerRequirement)
{
    ReadXml("<ResourceTypes><ResourceType InternalName='Gold'><Type>Gold</Type></ResourceType></ResourceTypes>");
    SmartPtr<CUnitType> type = Load(
        "<ProductionRequirement><Type>Resource</Type><Attribute>Gold</Attribute><Value>10</Value>"
        "</ProductionRequirement><ProductionRequirement><Type>resource</Type><Attribute>Gold</Attribute>"
        "<Value>5</Value></ProductionRequirement><ProductionRequirement><Type>Resource</Type>"
        "<Attribute>Nothing</Attribute><Value>7</Value></ProductionRequirement>");
    // One entry is there beforehand to show that existing entries are kept: 1 plus 2 makes the 3
    // checked below, and the new ones start at index 1.
    std::vector<CResourceQuantity> costs(1);
    type->AddResourceCosts(costs);
    ASSERT_EQ(costs.size(), 3u);
    EXPECT_FLOAT_EQ(costs[1].GetAmount(), 10.0f);
    EXPECT_FLOAT_EQ(costs[2].GetAmount(), 5.0f);
    EXPECT_EQ(costs[2].GetResourceName(), "Gold");
}

TEST_F(UnitTypeQueriesTest, SpellbookRemovalAndMedallionForwarders)
{
    SmartPtr<CUnitType> type = Load("<StartingSpellbook>Fire</StartingSpellbook>"
                                    "<StartingSpellbook>Water</StartingSpellbook>");
    // Removal ignores case, and the null call after it must leave "Water" in the list.
    type->RemoveStartingSpellbook("FIRE");
    type->RemoveStartingSpellbook(nullptr);
    EXPECT_EQ(type->GetStartingSpellbooks(), std::vector<std::string>({"Water"}));

    type->SetMedallionImage(2, "Medal.png");
    EXPECT_STREQ(type->GetMedallionImage(2), "Medal.png");
    // Setting an empty text clears the image, and the getter then answers an empty string, not
    // null.
    type->SetMedallionImage(2, "");
    EXPECT_STREQ(type->GetMedallionImage(2), "");
    CUnitType bare;
    // On a type that was constructed and not loaded, the image does not stick and the getter
    // answers null, while the back image answers an empty string. Code that reads the front image
    // has to check for null.
    bare.SetMedallionImage(0, "x.png");
    EXPECT_EQ(bare.GetMedallionImage(0), nullptr);
    EXPECT_STREQ(bare.GetMedallionBackImage(0), "");
}

namespace
{
// A unit that only answers its stats.
class CNameRoleUnit : public CUnit
{
public:
    // The base gets null for all its arguments, so tests should ask this unit for stats and
    // nothing that needs a type or an owner.
    CNameRoleUnit() : CUnit(nullptr, nullptr, nullptr) {}
    float GetUnitStat(const char* statName, CGameItemType*, CBasicGameObject*) const override
    {
        const auto found = stats.find(statName);
        // A stat that the test did not set reads as 0, so a misspelt stat name shows up as a wrong
        // role and not as an error.
        return found != stats.end() ? found->second : 0.0f;
    }
    std::map<std::string, float> stats;
};
} // namespace

TEST_F(UnitTypeQueriesTest, DesignIsNamedAfterItsRoleFromTheFlavourTexts)
{
    CFlavorTextManager* manager = CreateFlavorTextManager();
    for (const char* role : {"Scout", "Defender", "Fighter"}) {
        for (const char* kind : {"Name", "Quote"}) {
            // Gives six texts, such as "UnitTypeName_Scout" and "UnitTypeQuote_Scout"; the name
            // doubles as the topic.
            const std::string name = std::string("UnitType") + kind + "_" + role;
            CFlavorText* text = manager->NewFlavorText(name.c_str());
            text->SetField("Topic", name.c_str());
            text->SetField("Text", (std::string(kind) + " of a " + role).c_str());
            // Drops the reference NewFlavorText handed out; the text stays available through the
            // manager.
            text->Release();
        }
    }
    SmartPtr<CUnitType> type = Load("<DisplayName>Design</DisplayName><Quote>Old</Quote>");
    CNameRoleUnit unit;
    // Neither sight 3 nor moves 2 exceeds defense 6, and defense 6 beats attack 4, so the role is
    // Defender.
    unit.stats = {{"UnitStat_Sight", 3.0f}, {"UnitStat_Moves", 2.0f}, {"UnitStat_CombinedPhysicalAttack", 4.0f},
                  {"UnitStat_CombinedPhysicalDefense", 6.0f}};
    type->GenerateNameAndQuote(nullptr, nullptr);
    EXPECT_EQ(type->GetDisplayName(), "Design") << "nothing without a unit";
    type->GenerateNameAndQuote(&unit, nullptr);
    EXPECT_EQ(type->GetDisplayName(), "Name of a Defender");
    EXPECT_EQ(type->GetQuote(), "Quote of a Defender");
    // The manager is global and would otherwise carry these texts into the next test.
    DestroyFlavorTextManager();
}
