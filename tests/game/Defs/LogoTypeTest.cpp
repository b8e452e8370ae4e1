/*
 * Tests crest definitions in three ways: as fields read from XML and looked up by name, as a
 * binary image saved and restored, and as the sample data. ReadXml fills the shared definition
 * lists that the lookups search, so it has to run before a crest can be found. The image test
 * saves, loads and saves again, then damages one count inside a record to see the load refused.
 * The last test follows each Standard faction of the sample data to its crest and on to a picture
 * on disk.
 */
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/LogoType.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace
{
class LogoTypeTest : public CDefinitionsTest
{
protected:
    // Attach hands the lookup's result to the smart pointer, which releases it when the test lets
    // go. A name that is not found gives an empty pointer, so callers must test it before use.
    static SmartPtr<CLogoType> Find(const char* name)
    {
        SmartPtr<CLogoType> logo;
        logo.Attach(FindLogoTypeByName(name));
        return logo;
    }
};
} // namespace

TEST_F(LogoTypeTest, DefaultsTagsAndIndexes)
{
    // The lion leaves out every optional tag to show the defaults. The frog repeats CrestLayout
    // with 4, 5 and -1, and GetLayout must still answer 4, the first of them.
    ReadXml("<LogoTypes><LogoType InternalName='Crest_Lion'><MainLogo>lion.png</MainLogo></LogoType>"
            "<LogoType InternalName='Crest_Frog'><MainLogo>frog.png</MainLogo><CrestLayout>4</CrestLayout>"
            "<CrestLayout>5</CrestLayout><CrestLayout>-1</CrestLayout></LogoType></LogoTypes>");
    SmartPtr<CLogoType> lion = Find("Crest_Lion");
    SmartPtr<CLogoType> frog = Find("Crest_Frog");
    ASSERT_TRUE(lion && frog);
    EXPECT_EQ(lion->GetLogoIndex(), 0);
    EXPECT_EQ(frog->GetLogoIndex(), 1);
    EXPECT_EQ(lion->GetBorder(), "gfx/medallions/Medallion_Frame_17.png");
    EXPECT_EQ(lion->GetLayout(), 0);
    EXPECT_EQ(lion->GetSubColor(0)[0], 0.5f);
    EXPECT_EQ(lion->GetSubColor(1)[0], 1.0f);
    EXPECT_EQ(frog->GetLayout(), 4);
    // A return of 1 means the tag is accepted, not that its value shows up: SubImage2 is taken,
    // yet sub-image 1 stays empty. SubImage5 and Sparkle are refused with 0.
    EXPECT_EQ(frog->SetField("SubImage2", "x.png"), 1);
    EXPECT_EQ(frog->GetSubImage(1), "");
    EXPECT_EQ(frog->SetField("SubImage5", "x.png"), 0);
    EXPECT_EQ(frog->SetField("Sparkle", "1"), 0);
    EXPECT_FALSE(Find("crest_lion"));
    EXPECT_FALSE(Find(nullptr));

    CFactionConfig faction;
    // The faction gives the picture of the crest it names, so Crest_Frog yields frog.png. The
    // match depends on letter case, and a name without a crest yields an empty text.
    faction.SetField("PreferredLogoType", "Crest_Frog");
    EXPECT_EQ(faction.GetLogoName(), "frog.png");
    faction.SetField("PreferredLogoType", "crest_frog");
    EXPECT_EQ(faction.GetLogoName(), "");
}

TEST_F(LogoTypeTest, ImageRoundTripAndHostileTableCount)
{
    ReadXml("<LogoTypes><LogoType InternalName='Crest_Lion'><MainLogo>lion.png</MainLogo>"
            "<CrestLayout>2</CrestLayout></LogoType></LogoTypes>");
    const std::vector<uint8_t> first = CaptureAllDefinitions();
    {
        CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
        ASSERT_EQ(reader.OpenFromMemory(first.data(), first.size(), 0, 1), 1);
        ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);
    }
    // Equal bytes show that loading replaces the definitions instead of adding to them, and that
    // no saved field is lost on the way.
    EXPECT_EQ(CaptureAllDefinitions(), first);
    SmartPtr<CLogoType> lion = Find("Crest_Lion");
    ASSERT_TRUE(lion);
    EXPECT_EQ(lion->GetLayout(), 2);

    CSaveArchive writer("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    // LoadAllLogoTypes expects the number of crests ahead of the records, so a single record needs
    // this 1 before it.
    writer.WriteInt32(1);
    ASSERT_EQ(lion->Save(&writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(writer.GetBuffer(&bytes, &length), 1);
    std::vector<uint8_t> hostile(bytes, bytes + length);
    // The last table: a count of 4, then four colours of four floats.
    const int32_t five = 5;
    // Sixteen floats take 64 bytes and the count before them 4, so the count starts 68 bytes from
    // the end: at offset 232 in a buffer of 300. This holds only while the colour table is the
    // last thing Save writes.
    std::memcpy(hostile.data() + length - 16 * 4 - 4, &five, sizeof(five));
    CTestLog log;
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(hostile.data(), hostile.size(), 0, 1), 1);
    EXPECT_EQ(LoadAllLogoTypes(&reader), 0);
    EXPECT_EQ(log.Count("ERROR: LogoType: the crest block could not be read"), 1u);
    EXPECT_EQ(GetLogoTypeCount(), 1);
}

// Every tag of the sample crests is one the crest keeps (the loader drops an
// unknown one silently), and every faction a player can lead names a crest
// of its own that exists, with a picture in the install folder.
TEST_F(LogoTypeTest, EverySampleMajorFactionBearsACrestOfItsOwn)
{
    const std::string crests = ReadDataFile("LogoTypes.xml");
    pugi::xml_document crestDocument;
    ASSERT_TRUE(crestDocument.load_string(crests.c_str()));
    for (const pugi::xml_node& crest : crestDocument.document_element().children(CLogoType::TAG)) {
        SmartPtr<CLogoType> probe(new CLogoType());
        probe->SetKeepAlive(0);   // in no type list: the pointer's release deletes it
        for (const pugi::xml_node& field : crest.children()) {
            // Comments and stray text are nodes too, but have no tag to hand to SetField.
            if (field.type() == pugi::node_element) {
                EXPECT_EQ(probe->SetField(field.name(), field.child_value()), 1)
                    << crest.attribute("InternalName").as_string() << ": " << field.name();
            }
        }
    }
    ReadXml(crests, "LogoTypes.xml");

    pugi::xml_document factionDocument;
    ASSERT_TRUE(factionDocument.load_string(ReadDataFile("Factions.xml").c_str()));
    std::set<std::string> taken;
    size_t majors = 0;
    for (const pugi::xml_node& faction : factionDocument.document_element().children("RaceConfig")) {
        if (std::string(faction.child_value("FactionType")) != "Standard") {
            continue;
        }
        ++majors;
        const std::string name = faction.attribute("InternalName").as_string();
        const std::string crestName = faction.child_value("PreferredLogoType");
        SCOPED_TRACE(name + " names " + crestName);
        // insert reports false in second when the name is already in the set, which is how a
        // shared crest shows up.
        EXPECT_TRUE(taken.insert(crestName).second) << "another faction bears the same crest";
        SmartPtr<CLogoType> crest = Find(crestName.c_str());
        ASSERT_TRUE(crest);
        ASSERT_FALSE(crest->GetMainLogo().empty());
        std::error_code code;
        const std::filesystem::path picture = std::filesystem::path(GetTestDataDir()) / "Gfx" / crest->GetMainLogo();
        EXPECT_TRUE(std::filesystem::is_regular_file(picture, code)) << picture.string();
    }
    // The exact number also keeps the loop from passing without checking anything, for instance if
    // no faction matched the tag or type above.
    EXPECT_EQ(majors, 8u);
}
