/*
 * Tests unit quality types: reading them from XML, linking them to technologies, resetting them,
 * and saving and loading them as one binary block. The tests share a small XML sample whose order
 * fixes the indexes they use. Technology links appear once the finishing pass has run, so it
 * precedes the bonus checks. The last test writes blocks by hand with counts that have to be
 * refused.
 */
#include "game/Defs/UnitQualityType.h"
#include "game/Defs/UnitQualityTypeList.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechBonus.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Adds nothing to its base and serves to give these tests a suite name of their own.
class UnitQualityTypes : public CDefinitionsTest
{
};

// Veteran fills the fields and children, with one technology named twice and one that does not
// exist. Green sets just the multiplier, and Plain leaves it at its default. Their order gives the
// indexes 0, 1 and 2.
const char* const QUALITY_SAMPLE =
    "<Defs>"
    "<TechDef InternalName='Tech_Drill'><DisplayName>Drill</DisplayName><Cost>10</Cost></TechDef>"
    "<UnitQualityType InternalName='Quality_Veteran'><DisplayName>Veteran</DisplayName>"
    "<Description>Seasoned.</Description><Image>veteran.png</Image>"
    "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute></GameModifier>"
    "<Prereq><Type>Tech</Type><Attribute>Tech_Drill</Attribute></Prereq>"
    "<Prereq><Type>Tech</Type><Attribute>Tech_Drill</Attribute></Prereq>"
    "<Prereq><Type>Tech</Type><Attribute>Tech_Missing</Attribute></Prereq>"
    "</UnitQualityType>"
    "<UnitQualityType InternalName='Quality_Green'><TrainingMultiplier>0.5</TrainingMultiplier>"
    "</UnitQualityType>"
    "<UnitQualityType InternalName='Quality_Plain'><DisplayName>Plain</DisplayName></UnitQualityType>"
    "</Defs>";

// Hands the reference over in a smart pointer, so a temporary such as QualityAt(1) gives it back
// at the end of its statement.
SmartPtr<CUnitQualityType> QualityAt(int32_t index)
{
    SmartPtr<CUnitQualityType> type;
    type.Attach(GetUnitQualityTypeByIndex(index));
    return type;
}

// Returns -1 for a missing technology, to keep it apart from one that exists with 0 bonuses.
int32_t DrillBonusCount()
{
    SmartPtr<CTechData> drill;
    drill.Attach(FindTechData("Tech_Drill"));
    return drill ? drill->GetTechBonusCount() : -1;
}
} // namespace

TEST_F(UnitQualityTypes, ChildrenFieldsAndTechnologyLinks)
{
    ReadXml(QUALITY_SAMPLE);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    ASSERT_EQ(GetUnitQualityTypeCount(), 3);
    SmartPtr<CUnitQualityType> veteran = QualityAt(0);
    ASSERT_EQ(veteran->GetModifiers().size(), 1u);
    // The prerequisites are kept as read: neither the duplicate nor the one naming a missing
    // technology is dropped.
    ASSERT_EQ(veteran->GetPrereqs().size(), 3u);
    // A count of 1 means that the type holds the sole reference. A reader that forgot to give back
    // its own would leave 2.
    EXPECT_EQ(veteran->GetModifiers()[0]->GetRefCount(), 1);
    EXPECT_EQ(veteran->GetPrereqs()[0]->GetRefCount(), 1);
    EXPECT_FLOAT_EQ(veteran->GetTrainingMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(QualityAt(1)->GetTrainingMultiplier(), 0.5f);
    EXPECT_EQ(veteran->SetField("Bogus", "1"), 0);

    // Two prerequisites naming one technology give it two bonuses; the
    // missing one gives none, and running the pass again adds nothing.
    EXPECT_EQ(DrillBonusCount(), 2);
    RegisterQualityTechBonuses();
    EXPECT_EQ(DrillBonusCount(), 2);
    SmartPtr<CTechData> drill;
    drill.Attach(FindTechData("Tech_Drill"));
    // PeekTechBonus lends its result, so nothing is released here. The bonus shows the name of the
    // quality type and not that of the technology.
    EXPECT_STREQ(drill->PeekTechBonus(0)->GetDisplayName(), "Veteran");
    EXPECT_STREQ(drill->PeekTechBonus(0)->GetTypeName(), "GenericPrereq");

    // The reset pass keeps name and multiplier, and drops the rest.
    ResetUnitQualityTypes();
    EXPECT_EQ(veteran->GetDisplayName(), "Veteran");
    EXPECT_EQ(veteran->GetDescription(), "");
    EXPECT_EQ(veteran->GetImage(), "");
    EXPECT_TRUE(veteran->GetModifiers().empty());
    EXPECT_TRUE(veteran->GetPrereqs().empty());
    EXPECT_FLOAT_EQ(QualityAt(1)->GetTrainingMultiplier(), 0.5f);
}

TEST_F(UnitQualityTypes, ImageBlockRoundTripsToTheSameBytes)
{
    ReadXml(QUALITY_SAMPLE);
    const auto save = [](CSaveArchive& out) { SaveUnitQualityTypes(&out); };
    std::unique_ptr<CSaveArchive> stream = MakeReadableStream(save);
    // Empties the registry first, so that the three types found afterwards must come from the
    // stream.
    ReleaseUnitQualityTypes();
    ASSERT_EQ(LoadUnitQualityTypes(stream.get()), 1);
    ASSERT_EQ(GetUnitQualityTypeCount(), 3);
    SmartPtr<CUnitQualityType> veteran = QualityAt(0);
    EXPECT_EQ(veteran->GetImage(), "veteran.png");
    ASSERT_EQ(veteran->GetPrereqs().size(), 3u);
    EXPECT_EQ(veteran->GetPrereqs()[1]->GetAttribute(), "Tech_Drill");

    std::unique_ptr<CSaveArchive> again = MakeReadableStream(save);
    const uint8_t* first = nullptr;
    const uint8_t* second = nullptr;
    size_t firstLength = 0;
    size_t secondLength = 0;
    // Both archives stay alive until the comparison is done, because these pointers lead into
    // their buffers.
    stream->GetBuffer(&first, &firstLength);
    again->GetBuffer(&second, &secondLength);
    EXPECT_EQ(std::vector<uint8_t>(first, first + firstLength),
              std::vector<uint8_t>(second, second + secondLength));
}

// Neither the type count nor the modifier count is believed before it is checked, and one bad
// count rejects the block.
TEST_F(UnitQualityTypes, HostileCountsAreRefusedWhole)
{
    struct SCase
    {
        const char* name;
        int32_t types;
        int32_t modifiers;
        size_t padding;
    };
    // The first block claims 500 types but holds the start of one. The second pads 300 * 40 =
    // 12000 bytes, so that the cap has to refuse it and not a lack of bytes. The third stays below
    // that cap's 300 but has no bytes to back its 200.
    const SCase cases[] = {
        {"type count over the bytes left", 500, 0, 0},
        {"modifier count over the cap", 1, 300, 300 * 40},
        {"modifier count over the bytes left", 1, 200, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CSaveArchive> stream = MakeReadableStream([&c](CSaveArchive& out) {
            out.WriteInt32(c.types);
            CUnitQualityType type;
            // Writes the base part alone; the three strings, the multiplier and the modifier count
            // follow by hand in reading order.
            type.CDataDefObject::Save(&out);
            for (int i = 0; i < 3; ++i) {
                out.WriteCString("");
            }
            out.WriteFloat(1.0f);
            out.WriteInt32(c.modifiers);
            for (size_t i = 0; i < c.padding; ++i) {
                out.WriteUInt8(0);
            }
        });
        CTestLog log;
        EXPECT_EQ(LoadUnitQualityTypes(stream.get()), 0);
        // No type may stay registered, not even one whose first fields were read without trouble.
        EXPECT_EQ(GetUnitQualityTypeCount(), 0);
        EXPECT_NE(log.Read().find("ERROR: LoadUnitQualityTypes"), std::string::npos);
    }
}
