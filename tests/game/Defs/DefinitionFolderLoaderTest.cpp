#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{
using DefinitionFolderLoader = CGenericListedDefinitionsTest;

constexpr int GROUPS = 4;
constexpr int FILES_PER_GROUP = 6;
constexpr int TECHS_PER_FILE = 40;

// Every file holds technologies (one type counter shared by all threads), a
// quest with nameless rooms (named from that counter) and an unknown note.
std::string MakeFile(int group, int file)
{
    const std::string id = std::to_string(group) + "_" + std::to_string(file);
    std::string text = "<Defs>";
    for (int i = 0; i < TECHS_PER_FILE; ++i) {
        text += "<TechDef InternalName='Tech_" + id + "_" + std::to_string(i) + "'><Cost>1</Cost></TechDef>";
    }
    text += "<AnimationPack InternalName='Quest_" + id + "'><Room><Size>1</Size></Room><Room><Size>2</Size></Room>"
            "</AnimationPack>";
    text += "<Note InternalName='Note_" + id + "'><Text>x</Text></Note>";
    return text + "</Defs>";
}

std::set<int32_t> SequenceNumbersOf(const std::vector<CDataDefObject*>& definitions)
{
    std::set<int32_t> numbers;
    for (const CDataDefObject* definition : definitions) {
        numbers.insert(definition->GetSequenceNumber());
    }
    return numbers;
}
} // namespace

// Four groups, and more groups than the loading pool has threads: the
// groups no pool thread has begun are listed by the threads that run out of
// files, and every file is read once.
TEST_F(DefinitionFolderLoader, FourLoadingThreadsGiveUniqueSequenceNumbers)
{
    for (const int groups : {GROUPS, 3 * GROUPS}) {
        SCOPED_TRACE(groups);
        ResetDefinitions();
        CScratchFolder folder;
        CDefinitionFolderLoader loader;
        for (int group = 0; group < groups; ++group) {
            const std::string sub = "Group" + std::to_string(group);
            for (int file = 0; file < FILES_PER_GROUP; ++file) {
                folder.Write(sub + "/File" + std::to_string(file) + ".xml", MakeFile(group, file));
            }
            loader.AddGroup({{folder.File(sub)}});
        }
        ASSERT_EQ(loader.LoadAll(true), 0u);
        EXPECT_EQ(loader.GetFilesRead(), uint32_t(groups * FILES_PER_GROUP));

        const std::vector<CDataDefObject*> techs = ListOf("TechDef");
        ASSERT_EQ(techs.size(), size_t(groups * FILES_PER_GROUP * TECHS_PER_FILE));
        const std::set<int32_t> numbers = SequenceNumbersOf(techs);
        EXPECT_EQ(numbers.size(), techs.size());
        EXPECT_EQ(*numbers.rbegin(), int32_t(techs.size()) - 1);

        // Rooms named from their counter must not share a name either.
        std::set<std::string> rooms;
        for (CDataDefObject* quest : ListOf("AnimationPack")) {
            for (const CGenericDataDef::SEntry& entry : dynamic_cast<CGenericDataDef*>(quest)->GetEntries()) {
                if (entry.child != nullptr) {
                    rooms.insert(entry.child->GetInternalName());
                }
            }
        }
        EXPECT_EQ(rooms.size(), size_t(groups * FILES_PER_GROUP * 2));
        EXPECT_EQ(GetUnknownDataDefObjectCount(), size_t(groups * FILES_PER_GROUP));
    }
}

// One long list beside empty ones is shared out among the threads: every
// file is read once, and the failed ones come back in the list's order.
TEST_F(DefinitionFolderLoader, ALongListIsSharedOutAndEachFileReadOnce)
{
    constexpr int FILES = 40;
    CScratchFolder folder;
    std::vector<std::string> broken;
    for (int file = 0; file < FILES; ++file) {
        char name[32];
        std::snprintf(name, sizeof(name), "Long/File%02d.xml", file);
        if (file % 13 == 3) {
            broken.push_back(folder.Write(name, "<Defs><AnimationPack InternalName='Cut"));
            continue;
        }
        folder.Write(name, "<Defs><AnimationPack InternalName='Map_" + std::to_string(file) +
                               "'><A>1</A></AnimationPack></Defs>");
    }
    CTestLog log;
    CDefinitionFolderLoader loader;
    loader.AddGroup({{folder.File("Long")}});
    for (int group = 1; group < GROUPS; ++group) {
        folder.Write("Empty" + std::to_string(group) + "/Readme.txt", "x");
        loader.AddGroup({{folder.File("Empty" + std::to_string(group))}});
    }
    ASSERT_EQ(loader.LoadAll(true), uint32_t(broken.size()));
    EXPECT_EQ(loader.GetFilesRead(), uint32_t(FILES - int(broken.size())));
    EXPECT_EQ(loader.GetFailedFiles(), broken);
    EXPECT_EQ(CountOf("AnimationPack"), size_t(FILES) - broken.size());
    EXPECT_EQ(log.Count("ERROR: XML parse error"), broken.size());
}

// Improvement types take their zone-of-control defaults from the constants
// as they are made, so a file read on another thread must not overtake the
// other one: the four-thread load gives what the one-thread load gives, with
// the constants' file before the improvements and after them. The two files
// sit at the back of a long list, where the idle threads take from.
TEST_F(DefinitionFolderLoader, FilesThatLookUpTheConstantsKeepTheirOrderWhenShared)
{
    struct SCase
    {
        const char* constantsFile;
        int32_t radius;   // what the improvement type is made with
    };
    const SCase cases[] = {{"Y_Constants.xml", 9}, {"Zz_Constants.xml", 3}};
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.constantsFile);
        ResetDefinitions();
        CScratchFolder folder;
        for (int file = 0; file < 30; ++file) {
            char name[32];
            std::snprintf(name, sizeof(name), "Long/File%02d.xml", file);
            folder.Write(name, MakeFile(0, file));
        }
        folder.Write(std::string("Long/") + test.constantsFile,
                     "<OrvaneDefs><ZOCImprovementInfluenceRadius>9</ZOCImprovementInfluenceRadius></OrvaneDefs>");
        folder.Write("Long/Z_Improvements.xml",
                     "<Defs><ImprovementType InternalName='Imp_Walls'><DisplayName>W</DisplayName>"
                     "</ImprovementType></Defs>");
        CDefinitionFolderLoader loader;
        loader.AddGroup({{folder.File("Long")}});
        for (int group = 1; group < GROUPS; ++group) {
            folder.Write("Empty" + std::to_string(group) + "/Readme.txt", "x");
            loader.AddGroup({{folder.File("Empty" + std::to_string(group))}});
        }
        ASSERT_EQ(loader.LoadAll(true), 0u);
        CImprovementType* walls = FindImprovementTypeByName("Imp_Walls");
        ASSERT_NE(walls, nullptr);
        EXPECT_EQ(walls->GetZOCMinRadius(), test.radius);
        walls->Release();
    }
}

// Techs and tree types are numbered as they are made, so their numbers
// show the order their files were read in; the two kinds are kept in order
// on chains of their own. A long list whose every third file holds techs,
// and every third tree types, is shared out by threads whose own lists are
// done at once: the threads that find an ordered file before its time take
// the plain files around it instead, and each kind comes out numbered in the
// list's order all the same, every file read once. Several rounds, since the
// sharing differs from run to run.
TEST_F(DefinitionFolderLoader, OrderedFilesAmongSharedOnesKeepTheirListOrder)
{
    constexpr int FILES = 60;
    constexpr int ROUNDS = 8;
    const char* const orderedKinds[] = {"TechDef", "TreeType"};
    CScratchFolder folder;
    std::vector<std::string> inListOrder[2];
    for (int file = 0; file < FILES; ++file) {
        char name[32];
        std::snprintf(name, sizeof(name), "Long/File%02d.xml", file);
        std::string text = "<Defs>";
        if (file % 3 != 0) {
            const int kind = file % 3 - 1;
            for (int i = 0; i < 5; ++i) {
                const std::string definition = std::string(orderedKinds[kind]) + "_" + std::to_string(file) + "_" +
                                               std::to_string(i);
                text += "<" + std::string(orderedKinds[kind]) + " InternalName='" + definition +
                        "'><DisplayName>x</DisplayName></" + orderedKinds[kind] + ">";
                inListOrder[kind].push_back(definition);
            }
        } else {
            for (int i = 0; i < 20; ++i) {
                text += "<AnimationPack InternalName='Map_" + std::to_string(file) + "_" + std::to_string(i) +
                        "'><A>1</A></AnimationPack>";
            }
        }
        folder.Write(name, text + "</Defs>");
    }
    for (int group = 1; group < GROUPS; ++group) {
        folder.Write("Empty" + std::to_string(group) + "/Readme.txt", "x");
    }
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        ResetDefinitions();
        CDefinitionFolderLoader loader;
        loader.AddGroup({{folder.File("Long")}});
        for (int group = 1; group < GROUPS; ++group) {
            loader.AddGroup({{folder.File("Empty" + std::to_string(group))}});
        }
        ASSERT_EQ(loader.LoadAll(true), 0u);
        EXPECT_EQ(loader.GetFilesRead(), uint32_t(FILES));
        EXPECT_EQ(CountOf("AnimationPack"), size_t(FILES / 3) * 20);
        for (int kind = 0; kind < 2; ++kind) {
            SCOPED_TRACE(orderedKinds[kind]);
            std::vector<CDataDefObject*> definitions = ListOf(orderedKinds[kind]);
            std::sort(definitions.begin(), definitions.end(), [](const CDataDefObject* a, const CDataDefObject* b) {
                return a->GetSequenceNumber() < b->GetSequenceNumber();
            });
            std::vector<std::string> byNumber;
            for (const CDataDefObject* definition : definitions) {
                byNumber.push_back(definition->GetInternalName());
            }
            ASSERT_EQ(byNumber, inListOrder[kind]);
        }
    }
}

TEST_F(DefinitionFolderLoader, AFileNameFoundAgainInALaterFolderIsPassedOver)
{
    CScratchFolder folder;
    folder.Write("First/Units.xml",
                 "<Defs><AnimationPack InternalName='Unit_First'><A>1</A></AnimationPack></Defs>");
    folder.Write("Second/units.xml",
                 "<Defs><AnimationPack InternalName='Unit_Second'><A>1</A></AnimationPack></Defs>");
    folder.Write("Second/Other.xml",
                 "<Defs><AnimationPack InternalName='Unit_Other'><A>1</A></AnimationPack></Defs>");
    CDefinitionFolderLoader loader;
    loader.AddGroup({{folder.File("First")}, {folder.File("Second")}});
    EXPECT_EQ(loader.LoadAll(false), 0u);
    EXPECT_EQ(loader.GetFilesRead(), 2u);
    EXPECT_NE(FindGeneric("AnimationPack", "Unit_First"), nullptr);
    EXPECT_EQ(FindGeneric("AnimationPack", "Unit_Second"), nullptr);
    EXPECT_NE(FindGeneric("AnimationPack", "Unit_Other"), nullptr);
}

TEST_F(DefinitionFolderLoader, AFileThatDoesNotParseWholeGivesNoneOfItsDefinitions)
{
    // Each broken file names a definition loaded before, refills it, makes a
    // new one and an unknown one, all before its fault: none of that may stay.
    const std::string head = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Defs>"
                             "<AnimationPack InternalName='Unit_Old'><A>2</A></AnimationPack>"
                             "<AnimationPack InternalName='Unit_Caf\xE9'><A>1</A></AnimationPack>"
                             "<Note InternalName='Note_Broken'><Text>x</Text></Note>";
    const std::string cut = head + "<AnimationPack Intern";
    const std::string leftOpen = head + "<AnimationPack InternalName='Unit_Open'><A>1</A></Defs>";
    struct SCase { const char* name; std::string text; size_t faultAt; const char* description; };
    // The offsets count the file's bytes, in which the Latin-1 character is one.
    const SCase cases[] = {
        {"cut short", cut, cut.size(), "Error parsing element attribute"},
        {"element left open", leftOpen, leftOpen.rfind("Defs>"), "Start-end tags mismatch"},
        {"empty", "", 0, "No document element found"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDefinitions();
        ReadXml("<Defs><AnimationPack InternalName='Unit_Old'><A>1</A></AnimationPack></Defs>");
        CScratchFolder folder;
        const std::string broken = folder.Write("Part/Broken.xml", c.text);
        folder.Write("Part/Good.xml", "<Defs><AnimationPack InternalName='Unit_Good'><A>1</A>"
                                      "</AnimationPack><Note InternalName='Note_Good'><Text>x</Text></Note></Defs>");
        CTestLog log;
        CDefinitionFolderLoader loader;
        loader.AddGroup({{folder.File("Part")}});

        EXPECT_EQ(loader.LoadAll(false), 1u);
        EXPECT_EQ(loader.GetFilesRead(), 1u);
        EXPECT_EQ(loader.GetFailedFiles(), std::vector<std::string>{broken});
        const std::string line = "ERROR: XML parse error in " + broken + " at byte " +
                                 std::to_string(c.faultAt) + ": " + c.description +
                                 "; none of its definitions are read";
        EXPECT_EQ(log.Count(line), 1u) << log.Read();
        EXPECT_EQ(log.Count("ERROR: "), 1u) << log.Read();

        EXPECT_NE(FindGeneric("AnimationPack", "Unit_Good"), nullptr);
        EXPECT_EQ(CountOf("AnimationPack"), 2u);
        ASSERT_NE(FindGeneric("AnimationPack", "Unit_Old"), nullptr);
        EXPECT_STREQ(FindGeneric("AnimationPack", "Unit_Old")->FindFieldValue("A"), "1");
        EXPECT_EQ(GetUnknownDataDefObjectCount(), 1u);
    }
}
