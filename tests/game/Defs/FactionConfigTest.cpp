/*
 * Checks the faction definitions from XML text to the copy used in play. Most tests go through
 * Load, which reads the elements and then runs the end-of-load steps that purge unknown abilities,
 * warn of missing unit types and fill the lists by kind; the lookups are asked after that. The
 * definitions are shared by the whole process, so tests that load several times reset them between
 * cases. Factions come back as counted references that must be let go, which the image and exit
 * tests watch through the log.
 */
#include "game/Defs/Faction.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The faction definitions as the rest of the game sees them.
std::vector<std::string> DescribeFactions()
{
    std::vector<std::string> lines;
    for (const std::string& line : DescribeAllDefinitions()) {
        // rfind with position 0 can match only at the start, so this keeps the lines that begin
        // with the faction tag.
        if (line.rfind(CFactionConfig::TAG, 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Both helpers are static because the definitions they work on are global, not members of the
// fixture.
class FactionConfigTest : public CDefinitionsTest
{
protected:
    // Reads the factions and runs the end-of-load steps.
    static void Load(const std::string& factions)
    {
        // The elements need one root around them, so callers pass any number of RaceConfig
        // elements joined together.
        ReadXml("<RaceConfigs>" + factions + "</RaceConfigs>");
        // Without this step the tests would see factions as read: Bravery would not be purged, and
        // no warning about unit types would be logged.
        FinishLoadingAllDefinitions();
    }

    static SmartPtr<CFactionConfig> Find(const char* name)
    {
        SmartPtr<CFactionConfig> faction;
        // The lookup hands over a reference, and Attach takes it without adding another, so it is
        // released when the caller's pointer goes. For an unknown name the pointer stays empty.
        faction.Attach(FindFactionByName(name));
        return faction;
    }
};

// The name and fields go into the XML as they are, with no escaping, so a name must not hold a
// single quote and the fields must be well-formed elements.
std::string Faction(const char* name, const std::string& fields)
{
    return std::string("<RaceConfig InternalName='") + name + "'>" + fields + "</RaceConfig>";
}
} // namespace

TEST_F(FactionConfigTest, FieldsReadByTheirRules)
{
    struct SCase
    {
        const char* name;
        const char* fields;
        int32_t kind;
        int32_t allegiance;
        int32_t isCustom;
    };
    // An unknown or absent allegiance is -1, Empire is 1, and the image test below shows Kingdom
    // as 0. Kind 0 is the standard one and also the answer when no tag is given. IsCustom accepts
    // "true" but not "yes".
    const SCase cases[] = {
        {"no kind tags", "<ShortName>S</ShortName>", 0, -1, 0},
        {"major is standard", "<FactionType>Major</FactionType>", 0, -1, 0},
        {"kind in small letters", "<FactionType>champnpc</FactionType>", 3, -1, 0},
        {"special", "<FactionType>Special</FactionType>", 4, -1, 0},
        {"empire in any case", "<FactionAllegiance>EMPIRE</FactionAllegiance>", 0, 1, 0},
        {"unknown allegiance", "<FactionAllegiance>Horde</FactionAllegiance>", 0, -1, 0},
        {"custom true", "<IsCustom>true</IsCustom>", 0, -1, 1},
        {"custom yes is not", "<IsCustom>yes</IsCustom>", 0, -1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case names its faction F, and reading F again goes into the existing faction, so
        // without the reset an earlier case's kind or custom flag would carry over.
        ResetDefinitions();
        Load(Faction("F", c.fields));
        SmartPtr<CFactionConfig> faction = Find("F");
        ASSERT_TRUE(faction);
        EXPECT_EQ(faction->GetFactionKind(), c.kind);
        EXPECT_EQ(faction->GetAllegiance(), c.allegiance);
        EXPECT_EQ(faction->IsCustom(), c.isCustom);
        // These defaults are checked in each case, as none of the tags above may disturb them.
        EXPECT_EQ(faction->GetAIPersonality(), "AI_General");
        EXPECT_FLOAT_EQ(faction->GetUnitScale(), 1.0f);
        EXPECT_EQ(faction->GetRemainingCustomizationPoints(), 3);
    }
}

TEST(FactionConfigTagsTest, TagsMatchInAnyLetterCaseAndOthersAreAbilityValues)
{
    using FRead = std::string (*)(const CFactionConfig&, const char*);
    // The readers capture nothing, so they convert to plain function pointers and can sit in the
    // table. All share one signature, although only the ability reader uses the tag.
    const FRead displayName = [](const CFactionConfig& f, const char*) { return f.GetDisplayName(); };
    const FRead skinColor = [](const CFactionConfig& f, const char*) {
        return std::to_string(f.GetPackedColor(CFactionConfig::COLOR_UNIT_SKIN));
    };
    const FRead firstCity = [](const CFactionConfig& f, const char*) { return f.GetCityName(0); };
    const FRead firstUnit = [](const CFactionConfig& f, const char*) {
        // The count is asked first because a position past the list answers nullptr, from which a
        // std::string must not be built. The crest reader below guards itself for the same reason.
        return std::string(f.GetStartingUnitTypeCount() > 0 ? f.GetStartingUnitType(0) : "");
    };
    const FRead crestTexture = [](const CFactionConfig& f, const char*) {
        return std::string(f.GetRandomTexture(14) != nullptr ? f.GetRandomTexture(14) : "");
    };
    const FRead ability = [](const CFactionConfig& f, const char* tag) {
        // The ability is looked up under the tag exactly as it was written in the case.
        return std::to_string(f.GetAbilityValues().count(tag));
    };
    struct SCase
    {
        const char* tag;
        const char* value;
        FRead read;
        std::string expected;
    };
    // The near misses, one letter more, one less or an added underscore, must not be taken for the
    // known tag. RandomTexture_ with no channel or an unknown one also ends up as an ability
    // value.
    const SCase cases[] = {
        {"DisplayName", "Eff", displayName, "Eff"},
        {"displayname", "Eff", displayName, "Eff"},
        {"DISPLAYNAME", "Eff", displayName, "Eff"},
        {"uNITsKINcOLOR", "1,2,3", skinColor, std::to_string(0xFF010203u)},
        {"CITY", "Ash", firstCity, "Ash"},
        {"unlockableunittype", "Militia", firstUnit, "Militia"},
        {"randomtexture_CREST", "crest.png", crestTexture, "crest.png"},
        {"DisplayNames", "2", ability, "1"},
        {"DisplayNam", "2", ability, "1"},
        {"Display_Name", "2", ability, "1"},
        {"RandomTexture_", "2", ability, "1"},
        {"RandomTexture_Crests", "2", ability, "1"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tag);
        CFactionConfig faction;
        // Known and unknown tags both answer 1, so this result cannot tell them apart; the reader
        // on the next line does.
        EXPECT_EQ(faction.SetField(c.tag, c.value), 1);
        EXPECT_EQ(c.read(faction, c.tag), c.expected);
    }
}

TEST_F(FactionConfigTest, ListsKeepTheirOrderAndRules)
{
    Load(Faction("F", "<City>A</City><Capital>B</Capital><City>C</City>"
                      "<AccompanyUnitType_One>Guard</AccompanyUnitType_One>"
                      "<GenericUnitType_Male>Man</GenericUnitType_Male>"
                      "<GenericUnitType_Female>Woman</GenericUnitType_Female>"
                      "<StartingUnitType>Militia</StartingUnitType>"
                      "<UnlockableUnitType>Militia</UnlockableUnitType>"
                      "<StartingUnitType>militia</StartingUnitType>"
                      "<FactionColor>255, 0, 0</FactionColor>"));
    SmartPtr<CFactionConfig> faction = Find("F");
    ASSERT_TRUE(faction);
    // The capital goes to the front although it is read second, and the cities keep their order
    // behind it.
    EXPECT_EQ(faction->GetCityNames(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(faction->GetCityName(1), "A");
    EXPECT_EQ(faction->GetCityName(3), "") << "past the list";
    EXPECT_EQ(faction->GetCityName(-1), "");
    EXPECT_EQ(faction->GetAccompanyUnitTypeOne(), "Guard");
    // The generic types only fill gaps: Man does not displace the Guard named for the first
    // companion, while Woman serves as the second, for which no type was named.
    EXPECT_EQ(faction->GetAccompanyUnitTypeTwo(), "Woman");
    // Starting and unlockable types share one list. The second Militia is dropped as a duplicate,
    // but militia in small letters counts as a different name, so three tags leave two entries.
    EXPECT_EQ(faction->GetStartingUnitTypeCount(), 2);
    EXPECT_EQ(faction->GetStartingUnitType(2), nullptr);
    EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_FACTION), 0xFFFF0000u);
    // A kind outside the known range is ignored and the old one stays.
    faction->SetFactionKind(5);
    EXPECT_EQ(faction->GetFactionKind(), 0);
}

TEST_F(FactionConfigTest, ReadAgainGoesIntoTheSameFactionOverwritingWorkerNames)
{
    // The second element restarts the worker names: Cy and Di replace Ann and Bo, and Ed extends
    // the list. It has no City, so A from the first reading remains.
    Load(Faction("F", "<WorkerName>Ann</WorkerName><WorkerName>Bo</WorkerName><City>A</City>") +
         Faction("F", "<WorkerName>Cy</WorkerName><WorkerName>Di</WorkerName><WorkerName>Ed</WorkerName>"));
    EXPECT_EQ(GetFactionCount(), 1);
    SmartPtr<CFactionConfig> faction = Find("F");
    ASSERT_TRUE(faction);
    EXPECT_EQ(faction->GetWorkerNames(), (std::vector<std::string>{"Cy", "Di", "Ed"}));
    EXPECT_EQ(faction->GetCityNames().size(), 1u);
}

TEST_F(FactionConfigTest, UnknownTagsArePurgedAndMissingUnitTypesWarned)
{
    // The log has to exist before Load, because the messages come from the end-of-load steps.
    CTestLog log;
    Load(Faction("Major", "<DisplayName>Big</DisplayName><Bravery>3</Bravery>"
                          "<SovereignUnitType>Nobody</SovereignUnitType><SageUnitType>Nobody</SageUnitType>"
                          "<StartingUnitType>Ghost</StartingUnitType>") +
         Faction("Minor", "<FactionType>Minor</FactionType><SageUnitType>Nobody</SageUnitType>"));
    SmartPtr<CFactionConfig> major = Find("Major");
    ASSERT_TRUE(major);
    // Asking for a purged ability is no error and answers 0.
    EXPECT_EQ(major->GetAbilityValue("Bravery"), 0.0f);
    // Messages name the faction by its display name, Big, and not by its internal name, Major.
    EXPECT_EQ(log.Count("Faction Ability Bravery is Unknown: Being Purged from Big"), 1u);
    EXPECT_EQ(log.Count("WARNING: Faction Big has an invalid sage unit type Nobody, will default to human sage"),
              1u);
    // The type came in through StartingUnitType, yet the warning says unlockable, since both tags
    // feed the same list.
    EXPECT_EQ(log.Count("WARNING: Faction Big has an invalid unlockable unit type Ghost"), 1u);
    // The sovereign is not checked, and a minor faction not at all.
    EXPECT_EQ(log.Count("unit type Nobody"), 1u);
}

TEST_F(FactionConfigTest, LookupsAndKindLists)
{
    Load(Faction("A", "<ShortName>Alpha</ShortName><SovereignUnitType>King</SovereignUnitType>"
                      "<HideInSetupLists>1</HideInSetupLists>") +
         Faction("B", "<ShortName>Beta</ShortName><SovereignUnitType>Queen</SovereignUnitType>") +
         Faction("CustomFaction_Beta", "<OriginalFaction>B</OriginalFaction>") +
         Faction("M1", "<FactionType>Minor</FactionType>") + Faction("M2", "<FactionType>Minor</FactionType>") +
         Faction("M3", "<FactionType>Minor</FactionType>") + Faction("W", "<FactionType>Creature</FactionType>") +
         Faction("N", "<FactionType>ChampNPC</FactionType>"));
    EXPECT_FALSE(Find(""));
    EXPECT_FALSE(Find(nullptr));
    // Internal names are looked up with their letter case, so a does not find A.
    EXPECT_FALSE(Find("a"));
    EXPECT_EQ(GetFactionCount(), 8);
    // A, B and CustomFaction_Beta are major, since a faction without a type counts as one. With
    // three minor factions and one creature that makes seven; N, a ChampNPC, is in the total of
    // eight but in none of these three lists.
    EXPECT_EQ(GetMajorFactionCount(), 3);
    EXPECT_EQ(GetMinorFactionCount(), 3);
    EXPECT_EQ(GetCreatureFactionCount(), 1);

    SmartPtr<CFactionConfig> preferred;
    // Index 1 is B, but with the second argument set to 1 a custom faction made from it takes its
    // place. CustomFaction_Beta qualifies: its name carries B's short name and its OriginalFaction
    // is B.
    preferred.Attach(GetFactionByIndex(1, 1));
    ASSERT_TRUE(preferred);
    EXPECT_STREQ(preferred->GetInternalName(), "CustomFaction_Beta");
    std::vector<std::string> names;
    ListMajorFactionNames(names, nullptr);
    // B gives way to its custom faction, which is listed once and not a second time for itself. A
    // appears although it is hidden from the setup lists.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "CustomFaction_Beta"}));

    // A's sovereign matches but A is hidden: the first visible major faction.
    SmartPtr<CFactionConfig> chosen;
    // The sovereign is compared in any letter case. The first visible major faction is B, and
    // again its custom faction stands in for it.
    chosen.Attach(ChooseFactionForSovereign("king"));
    ASSERT_TRUE(chosen);
    EXPECT_STREQ(chosen->GetInternalName(), "CustomFaction_Beta");

    std::vector<CFactionConfig*> minors;
    // The second argument caps the result: two of the three minor factions, in the order they were
    // loaded.
    CollectMinorFactions(minors, 2);
    ASSERT_EQ(minors.size(), 2u);
    EXPECT_STREQ(minors[0]->GetInternalName(), "M1");
    for (CFactionConfig* faction : minors) {
        // The vector holds plain pointers, each with a reference of its own, so they are released
        // by hand; otherwise the factions would count as still held at unloading.
        faction->Release();
    }

    // Finishing again must not list a faction twice.
    FinishLoadingAllDefinitions();
    EXPECT_EQ(GetMajorFactionCount(), 3);
}

TEST_F(FactionConfigTest, FactionInPlayIsAnIndependentCopy)
{
    Load(Faction("F", "<ShortName>Eff</ShortName><City>A</City><FactionType>Minor</FactionType>"
                      "<FactionColor>0,0,0</FactionColor><UnitHairColor>1,2,3</UnitHairColor>"));
    SmartPtr<CFactionConfig> definition = Find("F");
    ASSERT_TRUE(definition);
    SmartPtr<CFaction> faction;
    // The faction made from the definition is a new object, and the caller owns the reference that
    // is attached here.
    faction.Attach(CreateFactionFromConfig(definition.Get()));
    ASSERT_TRUE(faction);
    EXPECT_STREQ(faction->GetInternalName(), "F");
    EXPECT_EQ(faction->GetShortName(), "Eff");
    EXPECT_EQ(faction->GetFactionKind(), 1);
    faction->AddCityName("B");
    // The definition must still have its one city after B was added to the copy; a shared list
    // would show two.
    EXPECT_EQ(definition->GetCityNames().size(), 1u);
    // Hair was given in the XML, while the next two colours derive from the black faction colour:
    // the second clothing colour is lightened to white and the roof stays black.
    EXPECT_EQ(faction->GetAppearance(CFaction::SLOT_HAIR).color, 0xFF010203u);
    EXPECT_EQ(faction->GetAppearance(CFaction::SLOT_CLOTHING2).color, 0xFFFFFFFFu);
    EXPECT_EQ(faction->GetAppearance(CFaction::SLOT_BUILDING_ROOF).color, 0xFF000000u);
    EXPECT_EQ(faction->GetAppearance(7).texture, "");
    EXPECT_EQ(CreateFactionFromConfig(nullptr), nullptr);
}

TEST_F(FactionConfigTest, ImageRoundTripAndBrokenImage)
{
    Load(Faction("F", "<DisplayName>Eff</DisplayName><FactionAllegiance>Kingdom</FactionAllegiance>"
                      "<City>A</City><FactionColor>1, 2, 3</FactionColor>") +
         Faction("M", "<FactionType>Minor</FactionType>"));
    // The image and the description are both taken from the same state, so the text can be
    // compared after the image has been read back.
    const std::vector<uint8_t> bytes = CaptureAllDefinitions();
    const std::vector<std::string> before = DescribeFactions();

    // Cut short: the load fails with "ERROR: " and what was loaded stays.
    {
        CTestLog log;
        CSaveArchive broken("broken", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
        // Opening half the bytes still succeeds; the fault shows only when the definitions are
        // read from them.
        ASSERT_EQ(broken.OpenFromMemory(bytes.data(), bytes.size() / 2, 0, 1), 1);
        EXPECT_EQ(LoadAllDefinitions(&broken, 0), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
    }
    EXPECT_EQ(GetFactionCount(), 2);
    // The lists by kind must survive the failed load too, not just the factions themselves.
    EXPECT_EQ(GetMinorFactionCount(), 1);

    // The swap for the image lets every old faction go: none is held on.
    CTestLog swapLog;
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);
    // This holds only because the test keeps no faction pointer across the swap; Find is called
    // afterwards for that reason.
    EXPECT_EQ(swapLog.Count("still held"), 0u) << swapLog.Read();
    EXPECT_EQ(DescribeFactions(), before);
    SmartPtr<CFactionConfig> faction = Find("F");
    ASSERT_TRUE(faction);
    EXPECT_EQ(faction->GetDisplayName(), "Eff");
    EXPECT_EQ(faction->GetAllegiance(), 0);
    EXPECT_EQ(faction->GetCityNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_FACTION), 0xFF010203u);
    // The minor list is built anew from the image: a count of 2 would mean the old entry had
    // stayed beside the new one.
    EXPECT_EQ(GetMinorFactionCount(), 1);
}

// A program ending through exit() without unloading (the game when its X
// connection is lost) destroys the faction lists as they stand: the kind
// lists let go first, so no finished faction is reported as leaked. The
// child runs the test afresh: forked from this process, it would miss the
// loading threads that earlier loads left parked, and the leak check would
// count what they hold.
TEST_F(FactionConfigTest, ExitWithoutUnloadReportsNoFactionHeld)
{
    // GoogleTest restores its flags after each test, so the style set here does not reach the
    // other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CTestLog log;
    // Exit code 2 marks wrong counts, so a child whose factions did not load cannot pass as one
    // that ended well. It must be std::exit, since that runs the destructors of static objects,
    // which is where the lists are let go.
    EXPECT_EXIT(
        {
            Load(Faction("A", "<ShortName>A</ShortName>") + Faction("M", "<FactionType>Minor</FactionType>") +
                 Faction("W", "<FactionType>Creature</FactionType>"));
            std::exit(GetMajorFactionCount() == 1 && GetMinorFactionCount() == 1 ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(log.Count("DeleteAllFactions"), 0u) << log.Read();
}

TEST_F(FactionConfigTest, CustomPreferenceAndSovereignChoice)
{
    struct SCase
    {
        const char* name;
        const char* factions;
        const char* preferred;   // GetFactionByIndex(0, 1)
        const char* sovereign;   // ChooseFactionForSovereign("Queen"), "" for none
    };
    // The second case differs from the first only in OriginalFaction: a custom faction of G must
    // not stand in for F, even though its name carries F's short name. In the last case F is
    // hidden, so asking by index still finds it while the sovereign choice does not, and the minor
    // faction is no substitute.
    const SCase cases[] = {
        {"custom of F in capitals", "<RaceConfig InternalName='F'><ShortName>Eff</ShortName></RaceConfig>"
                                    "<RaceConfig InternalName='CustomFaction_Eff'><OriginalFaction>F</OriginalFaction>"
                                    "</RaceConfig>",
         "CustomFaction_Eff", "CustomFaction_Eff"},
        {"custom of another faction", "<RaceConfig InternalName='F'><ShortName>Eff</ShortName></RaceConfig>"
                                      "<RaceConfig InternalName='CustomFaction_Eff'><OriginalFaction>G"
                                      "</OriginalFaction></RaceConfig>",
         "F", "F"},
        {"matching sovereign wins", "<RaceConfig InternalName='F'><ShortName>F</ShortName></RaceConfig><RaceConfig InternalName='Q'>"
                                    "<SovereignUnitType>queen</SovereignUnitType></RaceConfig>",
         "F", "Q"},
        {"no visible major", "<RaceConfig InternalName='F'><HideInSetupLists>1</HideInSetupLists></RaceConfig>"
                             "<RaceConfig InternalName='M'><FactionType>Minor</FactionType></RaceConfig>",
         "F", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the names F and CustomFaction_Eff, so what an earlier one loaded must be
        // gone first.
        ResetDefinitions();
        Load(c.factions);
        SmartPtr<CFactionConfig> preferred;
        preferred.Attach(GetFactionByIndex(0, 1));
        // Index 0 has a faction in each case, even where the only major one is hidden, so an empty
        // pointer here is a failure.
        ASSERT_TRUE(preferred);
        EXPECT_STREQ(preferred->GetInternalName(), c.preferred);
        SmartPtr<CFactionConfig> chosen;
        chosen.Attach(ChooseFactionForSovereign("Queen"));
        // Having no faction to choose is a valid answer here, so an empty pointer is compared as
        // an empty text instead of being followed.
        EXPECT_STREQ(chosen ? chosen->GetInternalName() : "", c.sovereign);
    }
}
