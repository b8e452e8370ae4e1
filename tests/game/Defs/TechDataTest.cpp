/*
 * Checks technology definitions from XML to research: reading fields, linking each technology to
 * those that require it, computing the research cost and testing prerequisites. Load reads the
 * elements and then runs the finishing step, which builds the unlock bonuses, so tests of links
 * depend on both. The cost tests also use the global constants record and a game context, and the
 * prerequisite tests a manager that stands for the player's progress. The last tests read records
 * written by hand and check what remains when the list is deleted under a holder.
 */
#include "game/Defs/TechData.h"

#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechBonus.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechUnlockBonuses.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/TechTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TechData : public CTechDefinitionsTest
{
};

// Each bonus of the technology as "kind:unlocked-or-name@level".
std::vector<std::string> DescribeTechBonuses(const CTechData& tech)
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < tech.GetTechBonusCount(); ++i) {
        CTechBonus* bonus = tech.PeekTechBonus(i);
        // An unlock bonus is described by the technology it unlocks, another kind by its own name.
        // The level is cut to a whole number, giving for example "TechPrereq:Tech_One@2 tech
        // Tech_Root".
        const auto* unlock = dynamic_cast<CTechPrereqTechBonus*>(bonus);
        lines.push_back(std::string(bonus->GetTypeName()) + ":" +
                        (unlock != nullptr ? unlock->GetUnlockedTech() : bonus->GetInternalName()) + "@" +
                        std::to_string(int(bonus->GetTechLevel())) + " tech " + bonus->GetTech());
    }
    return lines;
}

// Covers the cases of linking: a declared bonus on the root, a requirement with level 2, one that
// spells the root in small letters, and one for a technology that does not exist.
const std::string LINK_XML =
    TechXml("Tech_Root", "<DisplayName>Root</DisplayName><Cost>10</Cost>"
                         "<TechBonus InternalName='Bonus_Declared'><TechLevel>0</TechLevel></TechBonus>") +
    TechXml("Tech_One", "<DisplayName>One</DisplayName>" + TechPrereqXml("Tech_Root", "2")) +
    TechXml("Tech_Two", "<DisplayName>Two</DisplayName>" + TechPrereqXml("tech_root")) +
    TechXml("Tech_Orphan", TechPrereqXml("Tech_Nowhere"));
} // namespace

TEST_F(TechData, LinkStepListsTheTechsThatRequireEachTechInListOrder)
{
    Load(LINK_XML);
    SmartPtr<CTechData> root = Tech("Tech_Root");
    ASSERT_TRUE(root);
    // The declared "TechBonus" child is released by the link step.
    EXPECT_EQ(DescribeTechBonuses(*root),
              (std::vector<std::string>{"TechPrereq:Tech_One@2 tech Tech_Root", "TechPrereq:Tech_Two@1 tech tech_root"}));
    CTechBonus* first = root->PeekTechBonus(0);
    // The bonus sits on the root but shows the name of the technology it unlocks.
    EXPECT_STREQ(first->GetDisplayName(), "One");
    EXPECT_EQ(Tech("Tech_One")->GetTechBonusCount(), 0);
    // The missing "Tech_Nowhere" leaves no bonus anywhere and does not stop the link step.
    EXPECT_EQ(Tech("Tech_Orphan")->GetTechBonusCount(), 0);
    // The relation runs one way: "Tech_One" requires the root, not the reverse. The name is
    // matched in any letter case.
    EXPECT_EQ(root->HasTechPrereq("Tech_One"), 0);
    EXPECT_EQ(Tech("Tech_One")->HasTechPrereq("TECH_ROOT"), 1);

    // The image holds no bonuses: reading it back links them again.
    const std::vector<uint8_t> before = CaptureAllDefinitions();
    auto reader = MakeReadableStream([](CSaveArchive& archive) { SaveAllDefinitions(&archive); });
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 0), 1);
    // Saving again gives the same bytes, so nothing was lost or added on the way through the
    // image.
    EXPECT_EQ(CaptureAllDefinitions(), before);
    SmartPtr<CTechData> reloaded = Tech("Tech_Root");
    ASSERT_TRUE(reloaded);
    // Loading makes new objects. The old root lives on through its pointer with its old bonuses,
    // which lets the next check compare the two.
    EXPECT_NE(reloaded.Get(), root.Get());
    EXPECT_EQ(DescribeTechBonuses(*reloaded), DescribeTechBonuses(*root));
    EXPECT_EQ(GetTechDataCount(), 4);
}

TEST_F(TechData, FieldsAndLookUps)
{
    Load(TechXml("Tech_Colour", "<DisplayName>Colour</DisplayName><Color>300, 20, -1</Color>"
                                "<HotColor>nonsense</HotColor><Cost>77</Cost><Rarity>5</Rarity>"
                                "<AdviceText>Read it</AdviceText><Unknown>1</Unknown>"));
    SmartPtr<CTechData> tech = Tech("TECH_colour");
    ASSERT_TRUE(tech);
    // Each part keeps its low 8 bits: 300 becomes 0x2C, 20 is 0x14 and -1 becomes 0xFF, under a
    // full alpha of 0xFF.
    EXPECT_EQ(tech->GetColor(), 0xFF2C14FFu);
    // A text that holds no numbers reads as opaque black.
    EXPECT_EQ(tech->GetHotColor(), 0xFF000000u);
    EXPECT_EQ(tech->GetCost(), 77);
    EXPECT_EQ(tech->GetRarity(), 5);
    // Not given in the XML, so this is the default.
    EXPECT_EQ(tech->GetAppearanceChance(), 100);
    // An unknown tag is refused with 0, yet the same tag in the XML above did not keep the
    // technology from loading.
    EXPECT_EQ(tech->SetField("Unknown", "1"), 0);
    EXPECT_EQ(FindTechData(nullptr), nullptr);
    EXPECT_EQ(GetTechDisplayName("Tech_None"), nullptr);
    EXPECT_STREQ(GetTechDisplayName("Tech_Colour"), "Colour");
    // One technology is loaded, so index 1 is already past the end.
    EXPECT_EQ(GetTechDataByIndex(1), nullptr);
}

TEST_F(TechData, ResearchCostFollowsPacingCampaignAndPerTechIncrease)
{
    // Even an empty element creates the constants record that the cases change below.
    ReadXml("<OrvaneDefs></OrvaneDefs>");
    ASSERT_NE(GetGlobalDefs(), nullptr);
    struct SCase
    {
        const char* name;
        int32_t cost;
        uint32_t researched;
        float percentPerTech;
        int32_t gameType;
        int32_t pacing;
        int32_t campaignMod;
        uint32_t expected;
    };
    const int32_t normal = IGameContext::TECH_PACING_NORMAL;
    const int32_t standard = IGameContext::GAME_STANDARD;
    const int32_t campaign = IGameContext::GAME_CAMPAIGN;
    // The factors multiply the cost and the result is cut, not rounded: 101 x (1 + 5 x 0.10) is
    // 151.5 and gives 151, and half of 101 gives 50. 0x7FFFFFFF x 4 is 0x1FFFFFFFC, of which
    // 0xFFFFFFFC is kept. A campaign uses its own percentage in place of the pacing.
    const SCase cases[] = {
        {"nothing researched, all factors 1", 101, 0, 0.0f, standard, normal, 100, 101},
        {"10 % per tech after 5 is 1.5 x, truncated", 101, 5, 10.0f, standard, normal, 100, 151},
        {"epic pacing", 101, 0, 0.0f, standard, IGameContext::TECH_PACING_EPIC, 100, 303},
        {"fast pacing truncates", 101, 0, 0.0f, standard, IGameContext::TECH_PACING_FAST, 100, 50},
        {"unknown pacing is 1.0", 101, 0, 0.0f, standard, 7, 100, 101},
        {"campaign 150 % of base 101", 101, 0, 0.0f, campaign, normal, 150, 151},
        {"campaign ignores pacing", 101, 0, 0.0f, campaign, IGameContext::TECH_PACING_EPIC, 100, 101},
        {"the low 32 bits are kept", 0x7FFFFFFF, 3, 100.0f, standard, normal, 100, 0xFFFFFFFCu},
        {"a negative cost reads as unsigned", -1, 0, 0.0f, standard, normal, 100, 0xFFFFFFFFu},
    };
    CTechData tech;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Installed for one case and removed at the end of the loop body, so no case sees the
        // settings of another.
        CScopedTechGameContext context;
        context.gameType = c.gameType;
        context.pacing = c.pacing;
        context.campaignCostMod = c.campaignMod;
        GetGlobalDefs()->TechCostPercentageIncreasePerTech = c.percentPerTech;
        tech.SetCost(c.cost);
        EXPECT_EQ(tech.GetResearchCost(c.researched), c.expected);
    }
    const std::unique_ptr<CTechManager> manager =
        MakeTestTechManager({{"R1", true}, {"R2", true}, {"R3", true}, {"R4", true}, {"R5", true}});
    GetGlobalDefs()->TechCostPercentageIncreasePerTech = 10.0f;
    tech.SetCost(101);
    // The manager's five learned technologies give the same 151 as a count of 5 did above. Without
    // a manager the count is 0 and the plain cost remains.
    EXPECT_EQ(tech.GetResearchCostFor(manager.get()), 151u);
    EXPECT_EQ(tech.GetResearchCostFor(nullptr), 101u);
    ReleaseGlobalDefs();
    // Without the constants record every factor is 1.
    EXPECT_EQ(tech.GetResearchCost(5), 101u);
}

TEST_F(TechData, PrereqsAreMetByFlags)
{
    // A researched in field Arcana; B not open to the player; C open, not
    // researched, in Arcana; D open, not researched, in Civics.
    Load(TechXml("A", "<Category>Arcana</Category>") + TechXml("B", "<Category>Arcana</Category>") +
         TechXml("C", "<Category>Arcana</Category>") + TechXml("D", "<Category>Civics</Category>") +
         TechXml("None", "<Category>Arcana</Category>") +
         TechXml("AB", "<Category>Arcana</Category>" + TechPrereqXml("A") + TechPrereqXml("B")) +
         TechXml("ABC", "<Category>Arcana</Category>" + TechPrereqXml("A") + TechPrereqXml("B") + TechPrereqXml("C")) +
         TechXml("AD", "<Category>Arcana</Category>" + TechPrereqXml("A") + TechPrereqXml("D")) +
         TechXml("UnitGate", "<Category>Arcana</Category><Prereq><Type>Race</Type><Target>Unit</Target>"
                             "<Attribute>Elf</Attribute></Prereq>"));
    // B is left out of the manager on purpose, since that is what puts it out of the player's
    // reach. C and D are held but not learned.
    const std::unique_ptr<CTechManager> manager = MakeTestTechManager({{"A", true}, {"C", false}, {"D", false}});
    struct SCase
    {
        const char* tech;
        int anyIsEnough;
        int ignoreOtherCategories;
        int expected;
    };
    // "ABC" shows the rules together: A is met, B counts as met and C is not, so asking for all
    // fails and asking for any passes. Ignoring other fields does not help there, because C is in
    // Arcana too, while for "AD" it removes D and leaves A. No prerequisites at all counts as met.
    const SCase cases[] = {
        {"None", 0, 0, 1},     {"None", 1, 1, 1},
        {"AB", 0, 0, 1},       // B can never be had: it counts as met
        {"ABC", 0, 0, 0},      {"ABC", 1, 0, 1},      {"ABC", 0, 1, 0},
        {"AD", 0, 0, 0},       {"AD", 0, 1, 1},       // D lies in another field
        {"UnitGate", 0, 0, 0}, {"UnitGate", 1, 0, 0}, // a unit's prerequisite is never counted
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.tech) + " any " + std::to_string(c.anyIsEnough) + " ignore " +
                     std::to_string(c.ignoreOtherCategories));
        SmartPtr<CTechData> tech = Tech(c.tech);
        ASSERT_TRUE(tech);
        EXPECT_EQ(tech->ArePrereqsMet(manager.get(), c.anyIsEnough, c.ignoreOtherCategories), c.expected);
    }
}

TEST_F(TechData, OlderRecordHasNoAdviceTextAndHostileCountsFail)
{
    // Writes a technology record field by field, so the order here must follow what Load reads.
    // The advice text is optional because version 203 lacks it and version 204 has it.
    const auto writeRecord = [](CSaveArchive& archive, bool withAdvice, uint32_t prereqCount) {
        CTechData base;
        base.SetTagName(CTechData::TAG);
        base.SetTypeID(CTechData::TYPE_ID);
        base.SetInternalName("Tech_Old", 1);
        // The qualified call writes just the base part; the technology's own fields follow by
        // hand.
        base.CDataDefObject::Save(&archive);
        for (const char* text : {"Old", "Of old", "Long ago", "old.png", "Arcana"}) {
            archive.WriteString(text);
        }
        if (withAdvice) {
            archive.WriteString("Advice");
        }
        // The checks below read the second number as the hot colour, the third as the appearance
        // chance and the fifth as the cost.
        for (int32_t number : {int32_t(0xFF112233), int32_t(0xFF445566), 50, 7, 33, 1, 0}) {
            archive.WriteInt32(number);
        }
        archive.WriteUInt32(prereqCount);
        archive.WriteInt32(0);   // modifiers
        archive.WriteInt32(0);   // AI hints
    };
    auto old = MakeReadableStream([&](CSaveArchive& archive) { writeRecord(archive, false, 0); }, 203);
    CTechData tech;
    ASSERT_EQ(tech.Load(old.get()), 1);
    // The whole record must be used up. Reading an advice text that is not there would shift every
    // later field.
    EXPECT_EQ(old->GetRemaining(), 0u);
    EXPECT_EQ(tech.GetAdviceText(), "");
    EXPECT_EQ(tech.GetCategory(), "Arcana");
    EXPECT_EQ(tech.GetCost(), 33);
    EXPECT_EQ(tech.GetAppearanceChance(), 50);
    EXPECT_EQ(tech.GetHotColor(), 0xFF445566u);

    auto current = MakeReadableStream([&](CSaveArchive& archive) { writeRecord(archive, true, 0); }, 204);
    // The same object is loaded again, so the advice text replaces the empty one.
    ASSERT_EQ(tech.Load(current.get()), 1);
    EXPECT_EQ(tech.GetAdviceText(), "Advice");

    CTestLog log;
    // The count promises 0x7FFFFFFF prerequisites, but just the two closing zeros follow it.
    auto hostile = MakeReadableStream([&](CSaveArchive& archive) { writeRecord(archive, true, 0x7FFFFFFF); });
    EXPECT_EQ(tech.Load(hostile.get()), 0);
    EXPECT_TRUE(hostile->HasError());
    // A failed load leaves the technology empty. Even the display name, which was read before the
    // bad count and was also set by the earlier loads, is gone.
    EXPECT_EQ(tech.GetPrereqCount(), 0);
    EXPECT_EQ(tech.GetDisplayName(), "");
    EXPECT_EQ(log.Count("ERROR: CTechData::Load"), 1u);
}

TEST_F(TechData, ReReadTechHoldsOnlyItsNewChildrenAndDeleteAllReportsHolders)
{
    Load(TechXml("Tech_Again", TechPrereqXml("A") + "<GameModifier><ModType>Player</ModType></GameModifier>"));
    SmartPtr<CTechData> tech = Tech("Tech_Again");
    ASSERT_TRUE(tech);
    // A found definition is cleared before its element is read again.
    tech->ClearData();
    // The cleared technology has lost both its prerequisite and its modifier, so a second reading
    // would not add to the old children.
    EXPECT_EQ(tech->GetPrereqCount(), 0);
    std::vector<COrvaneGameModifier*> modifiers;
    tech->GetModifiers(modifiers);
    EXPECT_TRUE(modifiers.empty());

    CTestLog log;
    // The list is emptied even though a pointer outside still holds the technology. That one
    // holder is the "1 times" of the warning, and its reference keeps the object alive.
    DeleteAllTechData();
    EXPECT_EQ(GetTechDataCount(), 0);
    EXPECT_EQ(log.Count("WARNING: DeleteAllTechData: 'Tech_Again' is still held 1 times"), 1u);
    // Still usable by its holder.
    EXPECT_STREQ(tech->GetInternalName(), "Tech_Again");
}
