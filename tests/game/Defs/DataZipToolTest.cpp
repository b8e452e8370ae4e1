// The builder program DataZip, run on a copy of the install image.

#include "engine/Core/FileFinder.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Defs/DefinitionImage.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/GfxAttachment.h"
#include "game/Defs/OrvaneAnimation.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/OrvaneAnimationSubPack.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Spells/SpellRepository.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace
{
struct SRun
{
    int exitCode = -1;
    std::string output;
};

SRun RunDataZip(const std::string& arguments)
{
    SRun run;
    const std::string command = std::string("'") + GetDataZipPath() + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) {
        run.output += buffer;
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool IsDefinitionElement(const pugi::xml_node& node)
{
    const pugi::xml_node first = node.first_child();
    return node.type() == pugi::node_element && first && first.type() != pugi::node_pcdata &&
           first.type() != pugi::node_cdata && !node.attribute("NoParse");
}

// Counts the definitions of each listed tag the way the data's authors
// read a file: elements that are not "NoParse" and hold more than a text,
// one per name for the types that merge elements of one name. Named
// elements of tags no type registers are counted under "" (one per name and
// tag in any letter case).
void CountElements(const pugi::xml_node& node, std::map<std::string, std::set<std::string>>& named,
                   std::map<std::string, size_t>& counts)
{
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        const SDataDefTypeRow* row = FindDataDefTypeRow(child.name());
        const std::string name = child.attribute("InternalName").as_string();
        if (row == nullptr && !name.empty() && IsDefinitionElement(child)) {
            std::string key = std::string(child.name()) + "/" + name;
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
            if (named[""].insert(key).second) {
                ++counts[""];
            }
        }
        if (row != nullptr && (row->flags & DATADEF_TYPE_BLOCK) != 0 && IsDefinitionElement(child)) {
            const EDataDefKind kind = row->kind;
            const bool merges = kind == DATADEF_KIND_CLEAR_FOUND || kind == DATADEF_KIND_REUSE_FOUND ||
                                kind == DATADEF_KIND_EMPTY_LISTS_FOUND || kind == DATADEF_KIND_NAME_MAP;
            if (!merges) {
                ++counts[row->tag];
            } else if (named[row->tag].insert(name).second) {
                ++counts[row->tag];
            }
        }
        CountElements(child, named, counts);
    }
}

std::map<std::string, size_t> CountXmlDefinitions(const std::string& installFolder)
{
    std::map<std::string, std::set<std::string>> named;
    std::map<std::string, size_t> counts;
    for (const auto& group : GetImageDefinitionFolders(installFolder, "English")) {
        CFileFinder finder;
        for (const SDefinitionFolder& folder : group) {
            finder.FindFilesInDirectory(folder.path.c_str(), "*.xml", false, 0, folder.recurse);
        }
        for (const auto& entry : finder.GetRange(CFileFinder::CATEGORY_ALL)) {
            pugi::xml_document document;
            EXPECT_TRUE(document.load_file(entry.second.path.c_str())) << entry.second.path;
            CountElements(document, named, counts);
        }
    }
    // The image always holds the one global record.
    counts["OrvaneDefs"] = 1;
    // A design's objects, paths and waypoints join it at the end of the
    // load: the image keeps them inside their designs, none staged apart.
    for (const char* staged : {"TileDesignObject", "TileDesignPath", "TileDesignPathWaypoint"}) {
        counts.erase(staged);
    }
    return counts;
}

std::map<std::string, size_t> ParseCountLines(const std::string& output)
{
    std::map<std::string, size_t> counts;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        char tag[128] = {};
        size_t count = 0;
        if (std::sscanf(line.c_str(), "%127s %zu", tag, &count) == 2 && FindDataDefTypeRow(tag) != nullptr) {
            counts[tag] = count;
        }
        const size_t unknown = line.find("; ");
        if (unknown != std::string::npos &&
            std::sscanf(line.c_str() + unknown, "; %zu unknown definitions", &count) == 1) {
            counts[""] = count;
        }
    }
    return counts;
}

// The bundled Data folder in the scratch install, without its image.
bool CopyDataWithoutImage(CScratchFolder& install)
{
    std::error_code error;
    std::filesystem::copy(std::string(GetTestDataDir()) + "/Data", install.File("Data"),
                          std::filesystem::copy_options::recursive, error);
    if (error) {
        ADD_FAILURE() << error.message();
        return false;
    }
    std::filesystem::remove(install.File("Data/Data.zip"), error);
    return true;
}
} // namespace

TEST(DataZipTool, BuildsAnImageThatReloadsToTheDefinitionsOfTheXml)
{
    CScratchFolder install;
    ASSERT_TRUE(CopyDataWithoutImage(install));

    const SRun run = RunDataZip("--install '" + install.Path() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("verified"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(install.File("Data/Data.zip")));

    const std::map<std::string, size_t> expected = CountXmlDefinitions(install.Path());
    EXPECT_EQ(ParseCountLines(run.output), expected) << run.output;
    // The sample set holds definitions of several types and named
    // definitions of an unregistered tag.
    EXPECT_GE(expected.size(), 5u);
    EXPECT_EQ(expected.count(""), 1u);
    // Every faction, crest, race type, treaty type and quest of the sample
    // data is in the image, and "verified" means each came back to the same
    // bytes.
    for (const char* tag : {"RaceConfig", "LogoType", "RaceType", "Treaty", "QuestDef"}) {
        SCOPED_TRACE(tag);
        ASSERT_EQ(expected.count(tag), 1u);
        EXPECT_GE(expected.at(tag), 2u);
    }
    // Both scenarios of the sample campaign and the tutorial's, with their
    // children.
    ASSERT_EQ(expected.count("Campaign"), 1u);
    EXPECT_EQ(expected.at("Campaign"), 3u);
}

TEST(DataZipTool, FailsWithAnErrorLineAndKeepsTheOldImage)
{
    CScratchFolder install;
    struct SCase { const char* what; const char* file; const char* contents; };
    const SCase cases[] = {
        {"no data folder", nullptr, nullptr},
        {"no definition files", "Data/Readme.txt", "nothing to read"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file != nullptr) {
            install.Write(c.file, c.contents);
            install.Write("Data/Data.zip", "old image");
        }
        const SRun run = RunDataZip("--install '" + install.Path() + "'");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("ERROR: "), std::string::npos) << run.output;
        if (c.file != nullptr) {
            EXPECT_EQ(install.Read("Data/Data.zip"), "old image");
        }
    }
}

TEST(DataZipTool, RefusesAFolderWithAFileThatDoesNotParseWholeOrNestsTooDeep)
{
    CScratchFolder install;
    ASSERT_TRUE(CopyDataWithoutImage(install));
    // One file cut short after some of its unit types, one with an element
    // left open in the middle.
    const std::string units = install.Read("Data/UnitTypes.xml");
    ASSERT_GT(units.size(), 3000u);
    install.Write("Data/UnitTypes.xml", units.substr(0, 3000));
    std::string notes = install.Read("Data/DesignNotes.xml");
    const size_t topicEnd = notes.find("</Topic>");
    ASSERT_NE(topicEnd, std::string::npos);
    notes.erase(topicEnd, std::strlen("</Topic>"));
    install.Write("Data/DesignNotes.xml", notes);
    // And one that parses but nests a hundred thousand unit types, each in
    // the one before.
    std::string deep = "<UnitTypes>";
    for (int level = 0; level < 100000; ++level) {
        deep += "<UnitType InternalName=\"Deep" + std::to_string(level) + "\"><Cost>1</Cost>";
    }
    for (int level = 0; level < 100000; ++level) {
        deep += "</UnitType>";
    }
    install.Write("Data/Deep.xml", deep + "</UnitTypes>");

    const SRun run = RunDataZip("--install '" + install.Path() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("ERROR: DataZip: 3 files could not be read"), std::string::npos) << run.output;
    for (const char* file : {"UnitTypes.xml", "DesignNotes.xml", "Deep.xml"}) {
        EXPECT_NE(run.output.find(file), std::string::npos) << file << "\n" << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(install.File("Data/Data.zip")));

    const std::string log = install.Read("DataZip.log");
    for (const char* file : {"UnitTypes.xml", "DesignNotes.xml"}) {
        SCOPED_TRACE(file);
        const std::string line = "ERROR: XML parse error in " + install.File("Data/") + file + " at byte ";
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }
    const std::string deepLine = "ERROR: " + install.File("Data/Deep.xml") +
                                 " nests elements more than 64 deep; none of its definitions are read";
    EXPECT_NE(log.find(deepLine), std::string::npos) << log;
}

namespace
{
// Beside the sample data: a pack, a sub pack and two animations, one with
// motion and every camera field, one with a file name alone; a unit type
// with an effect attachment for detailed views and a further model.
const char* const DATAZIP_READ_BACK_XML =
    "<AnimationDefinitions>"
    "<AnimationPack InternalName='Pack_ReadBack'><DisplayName>Read back</DisplayName>"
    "<Icon>Gfx/Icons/ReadBack.png</Icon><AnimationSubPack>ReadBack_Run</AnimationSubPack>"
    "<SupportedUnitModelType>Humanoid</SupportedUnitModelType>"
    "<IsAvailableForSovereignCustomization>0</IsAvailableForSovereignCustomization></AnimationPack>"
    "<AnimationSubPack InternalName='ReadBack_Run'><Type>Run</Type><AnimationInSubPack>"
    "<Animation>ReadBack_Stride</Animation><Likelihood>30</Likelihood></AnimationInSubPack></AnimationSubPack>"
    "<Animation InternalName='ReadBack_Stride'><FileName>Gfx/Units/Unit_Run.hkb</FileName>"
    "<ThumbnailImage>Thumb.png</ThumbnailImage><DeltaY>2</DeltaY><PlaybackSpeedModifier>1.25</PlaybackSpeedModifier>"
    "<PreferredCameraPosition>1, 2, 3</PreferredCameraPosition><PreferredCameraLookAt>4, 5, 6</PreferredCameraLookAt>"
    "<PreferredCameraFieldOfViewRad>0.5</PreferredCameraFieldOfViewRad></Animation>"
    "<Animation InternalName='ReadBack_Still'><FileName>Gfx/Units/Unit_ClothPose.hkb</FileName></Animation>"
    "<UnitType InternalName='ReadBack_Unit'><DisplayName>Read back</DisplayName>"
    "<EffectAttachment InternalName='ReadBack_Glow'><Attachment>Hand_R</Attachment>"
    "<EffectName>Spark_Small</EffectName><EffectLODLevel>2</EffectLODLevel>"
    "<DetailedViewOnly>0</DetailedViewOnly></EffectAttachment>"
    "<GfxAttachment InternalName='ReadBack_Wings'><ModelPath>Gfx/Units/Wolf.hkb</ModelPath>"
    "<AnimationPack>Pack_ReadBack</AnimationPack><Scale>1.5</Scale></GfxAttachment></UnitType>"
    "</AnimationDefinitions>";

// The image's spells need the repository the game makes before it loads.
class DataZipReadBack : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        CreateSpellRepository();
    }

    void TearDown() override
    {
        CDefinitionsTest::TearDown();
        DestroySpellRepository();
    }
};
} // namespace

// The image DataZip writes gives the game back the animation registries
// and the attachments as the XML made them; an image of the stream version
// before the animation records grew is refused whole.
TEST_F(DataZipReadBack, TheImageCarriesAnimationsPacksAndAttachments)
{
    CScratchFolder install;
    ASSERT_TRUE(CopyDataWithoutImage(install));
    install.Write("Data/ReadBack.xml", DATAZIP_READ_BACK_XML);
    const SRun run = RunDataZip("--install '" + install.Path() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("verified"), std::string::npos) << run.output;

    ASSERT_EQ(LoadDefinitionImage(install.File("Data/")), 1);
    SmartPtr<COrvaneAnimationPack> pack;
    pack.Attach(FindAnimationPack("Pack_ReadBack"));
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->GetDisplayName(), "Read back");
    EXPECT_EQ(pack->GetIcon(), "Gfx/Icons/ReadBack.png");
    EXPECT_STREQ(pack->GetSubPackName(0), "ReadBack_Run");
    EXPECT_STREQ(pack->GetSupportedUnitModelType(0), "Humanoid");
    EXPECT_EQ(pack->GetAvailableForSovereignCustomization(), 0);
    SmartPtr<COrvaneAnimationSubPack> run14;
    run14.Attach(FindAnimationSubPack("ReadBack_Run"));
    ASSERT_TRUE(run14);
    EXPECT_EQ(run14->GetType(), 14);
    EXPECT_STREQ(run14->GetAnimationName(0), "ReadBack_Stride");
    EXPECT_EQ(run14->GetAnimationLikelihood(0), 30);

    SmartPtr<COrvaneAnimation> stride;
    stride.Attach(FindAnimation("ReadBack_Stride"));
    ASSERT_TRUE(stride);
    EXPECT_EQ(stride->GetThumbnailImage(), "Thumb.png");
    EXPECT_EQ(stride->GetPreferredCameraPosition(), (SDefVector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(stride->GetPreferredCameraLookAt(), (SDefVector3{4.0f, 5.0f, 6.0f}));
    EXPECT_FLOAT_EQ(stride->GetFieldOfView(), 0.5f);
    SmartPtr<COrvaneAnimationMotionData> motion;
    motion.Attach(stride->GetMotionData());
    ASSERT_TRUE(motion);
    EXPECT_FLOAT_EQ(motion->m_Totals[1], 2.0f);
    EXPECT_FLOAT_EQ(motion->m_Factor, 1.25f);
    SmartPtr<COrvaneAnimation> still;
    still.Attach(FindAnimation("ReadBack_Still"));
    ASSERT_TRUE(still);
    EXPECT_EQ(still->GetMotionData(), nullptr);
    EXPECT_FLOAT_EQ(still->GetFieldOfView(), COrvaneAnimation::DEFAULT_FIELD_OF_VIEW);

    SmartPtr<CUnitType> unit;
    unit.Attach(FindUnitTypeByName("ReadBack_Unit"));
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->GetEffectAttachments().size(), 1u);
    const CEffectAttachment& glow = *unit->GetEffectAttachments()[0];
    EXPECT_EQ(glow.GetAttachmentPoint(), "Hand_R");
    EXPECT_EQ(glow.GetEffectName(), "Spark_Small");
    EXPECT_EQ(glow.GetEffectLODLevel(), 2);
    EXPECT_EQ(glow.GetDetailedViewOnly(), 0) << "an image of version 78 on keeps the word";
    ASSERT_EQ(unit->GetGfxAttachmentCount(), 1);
    SmartPtr<CDataDefObject> attached;
    attached.Attach(unit->GetGfxAttachmentByIndex(0));
    const auto* wings = dynamic_cast<const CGfxAttachment*>(attached.Get());
    ASSERT_NE(wings, nullptr);
    EXPECT_EQ(wings->GetModelPath(), "Gfx/Units/Wolf.hkb");
    EXPECT_EQ(wings->GetAnimationPack(), "Pack_ReadBack");
    EXPECT_FLOAT_EQ(wings->GetScale(), 1.5f);
    // The same record in an archive of version 77, which had no such word,
    // reads the default 1.
    CEffectAttachment copy = glow;
    std::vector<uint8_t> old = SaveToBytes(copy, CEffectAttachment::VERSION_DETAILED_VIEW_ONLY - 1);
    old.resize(old.size() - 4);
    CEffectAttachment fromOld;
    ASSERT_EQ(LoadFromBytes(fromOld, old), 1);
    EXPECT_EQ(fromOld.GetDetailedViewOnly(), 1);
    EXPECT_EQ(fromOld.GetEffectName(), "Spark_Small");

    // The image's stream header says its version: one version older is
    // refused, and the definitions loaded stay.
    std::string image = install.Read("Data/Data.zip");
    const int32_t header[2] = {DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER};
    const std::string stamp(reinterpret_cast<const char*>(header), sizeof(header));
    const size_t at = image.find(stamp);
    ASSERT_NE(at, std::string::npos);
    const int32_t older = DEFINITION_STREAM_VERSION - 1;
    image.replace(at, sizeof(older), reinterpret_cast<const char*>(&older), sizeof(older));
    install.Write("Data/Data.zip", image);
    CTestLog log;
    EXPECT_EQ(LoadDefinitionImage(install.File("Data/")), 0);
    EXPECT_EQ(log.Count("holds stream version " + std::to_string(older) + " of build"), 1u) << log.Read();
    pack.Attach(FindAnimationPack("Pack_ReadBack"));
    EXPECT_TRUE(pack);
}
