/*
 * Loads packfiles through CHavokAnimationHKBFileReader and checks the object it hands out, the
 * path it remembers and the messages it logs. Files with a chosen version stamp are written to the
 * temporary folder, while broken or rootless ones come from the Fixtures folder. The log is opened
 * before the reader is constructed, so messages are caught whether they come from the constructor
 * or from GetHavokObject. A non-null object from GetHavokObject carries a reference, which the
 * tests give back with RemoveReference.
 */
#include "engine/Animation/HavokAnimationHKBFileReader.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Core/SmartPtr.h"
#include "platform/anim/HkbFile.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
std::string FixturePath(const char* name)
{
    return std::string(GetTestSourceDir()) + "/engine/Animation/Fixtures/" + name;
}

// A file of no contents stamped with the version, in the temporary folder.
std::string WriteVersionFile(const std::string& version)
{
    // A hash of the version forms the name, so the cases of one run get separate paths and no
    // character of the version has to be legal in a file name.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("sundermoor_hkb_" + std::to_string(std::hash<std::string>{}(version)) + ".hkb"))
                                 .string();
    std::string error;
    // EXPECT_TRUE and not ASSERT_TRUE, because the fatal form can only be used in a function that
    // returns void.
    EXPECT_TRUE(platform::anim::WriteHkbFile(path, version, nullptr, error)) << error;
    return path;
}

} // namespace

TEST(HavokAnimationHKBFileReader, UpdatesOnlyVersionsThatDifferBeyondLetterCase)
{
    struct SCase
    {
        const char* version;
        bool warned;
    };
    const SCase cases[] = {
        {platform::anim::HKB_CURRENT_VERSION, false},
        {"sundermoor-hkb-1.0", false},
        {"Sundermoor-HKB-0.9", false},
        {"Elsewhere-7", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string path = WriteVersionFile(c.version);
        CTestLog log;
        SmartPtr<CHavokAnimationHKBFileReader> reader(new CHavokAnimationHKBFileReader(path));
        platform::anim::CHkbPackfile* file = reader->GetHavokObject();
        ASSERT_NE(file, nullptr);
        // The case-only difference is taken as current, not brought up to it.
        const bool caseOnly = std::string(c.version) == "sundermoor-hkb-1.0";
        // "Sundermoor-HKB-0.9" is neither case-only nor warned about, so it must read as the
        // current version after loading. "Elsewhere-7" loads too, but keeps its own stamp.
        EXPECT_EQ(file->GetContentsVersion(),
                  caseOnly || c.warned ? std::string(c.version) : platform::anim::HKB_CURRENT_VERSION);
        file->RemoveReference();
        // The exact count catches a warning that is logged twice as well as one that is missing.
        EXPECT_EQ(log.Count("WARNING (CHavokAnimationCore): Could not update " + path + " to current version."),
                  c.warned ? 1u : 0u);
        std::filesystem::remove(path);
    }
}

TEST(HavokAnimationHKBFileReader, AFailedLoadKeepsThePathAndNoFile)
{
    struct SCase
    {
        const char* name;
        std::string path;
        const char* reason;
    };
    // The last field is a fragment of the logged reason, so a case passes only if the load failed
    // for its own cause.
    const SCase cases[] = {
        {"missing", FixturePath("NoSuchFile.hkb"), "cannot open"},
        {"truncated", FixturePath("TestBarTruncated.hkb"), "not 4749"},
        {"bone out of range", FixturePath("TestBarBoneOutOfRange.hkb"), "track-to-bone map entry 2 out of range (2)"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        SmartPtr<CHavokAnimationHKBFileReader> reader(new CHavokAnimationHKBFileReader(c.path));
        EXPECT_EQ(reader->GetHavokObject(), nullptr);
        EXPECT_EQ(reader->GetFileName(), c.path);
        // Two messages are expected once for each failure: one naming the file that failed, and
        // one that starts with its path.
        EXPECT_EQ(log.Count("ERROR (CHavokAnimationCore: Failed to load file: " + c.path), 1u);
        EXPECT_EQ(log.Count("ERROR: " + c.path + ": "), 1u);
        EXPECT_NE(log.Read().find(c.reason), std::string::npos) << log.Read();
    }
}

TEST(HavokAnimationHKBFileReader, AFileWithoutRootLoadsButHoldsNothing)
{
    CTestLog log;
    SmartPtr<CHavokAnimationHKBFileReader> reader(new CHavokAnimationHKBFileReader(FixturePath("NoRoot.hkb")));
    platform::anim::CHkbPackfile* file = reader->GetHavokObject();
    ASSERT_NE(file, nullptr);
    // A missing root is not a load failure: the file object exists and no error is logged, so code
    // using it has to check the root separately.
    EXPECT_EQ(file->GetRootContainer(), nullptr);
    file->RemoveReference();
    EXPECT_EQ(log.Count("ERROR"), 0u);

    void* out = nullptr;
    EXPECT_TRUE(reader->QueryInterface(ANIMIID_HKB_FILE_READER, &out));
    static_cast<IAnimationHKBFileReader*>(out)->Release();
    // At this point out still holds the pointer from the query above, so the null check below
    // proves that a refused query overwrites it.
    EXPECT_FALSE(reader->QueryInterface(ANIMIID_HAVOK_SKELETON, &out));
    EXPECT_EQ(out, nullptr);
}
