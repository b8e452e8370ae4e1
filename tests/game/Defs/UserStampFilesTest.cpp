// The map stamps the map editor saved in the user folder's "Stamps", read at
// the program's start: each file's stamp is listed; a broken file is
// counted and the others still come in.

#include "engine/Core/SmartPtr.h"
#include "game/Defs/UserItemFiles.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class UserStampFilesTest : public CDefinitionsTest
{
protected:
    // Both names are pasted in unescaped, so pass only text without XML special characters.
    static std::string StampFile(const char* name, const char* displayName)
    {
        return std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n") +
               "<StampTypes>\n<StampType InternalName=\"" + name + "\">\n<DisplayName>" + displayName +
               "</DisplayName>\n<Frequency>0</Frequency>\n<TileWidth>1</TileWidth>\n<TileHeight>1</TileHeight>\n"
               "</StampType>\n</StampTypes>\n";
    }

    CTestLog m_Log;
    CScratchFolder m_Folder;
};
} // namespace

TEST_F(UserStampFilesTest, SavedStampsAreListedAndABrokenFileLeavesTheOthers)
{
    m_Folder.Write("Stamps/Isle_1.xml", StampFile("Isle_1", "Isle Heart"));
    // Both elements are left open here, so the file is not well-formed XML and cannot be parsed.
    m_Folder.Write("Stamps/Broken.xml", "<StampTypes><StampType InternalName=\"Broken\">");
    m_Folder.Write("Stamps/Cove_2.xml", StampFile("Cove_2", "Cove"));
    // The result counts the files that failed, not the stamps read: three files with one broken
    // give 1.
    EXPECT_EQ(LoadUserStampFiles(m_Folder.Path()), 1u);
    for (const char* name : {"Isle_1", "Cove_2"}) {
        SmartPtr<CMapStamp> stamp;
        stamp.Attach(FindMapStampByName(name));
        // A missing stamp ends the test here, before isle is dereferenced below.
        ASSERT_TRUE(stamp) << name;
    }
    SmartPtr<CMapStamp> isle;
    isle.Attach(FindMapStampByName("Isle_1"));
    EXPECT_EQ(isle->GetDisplayName(), "Isle Heart");
}

TEST_F(UserStampFilesTest, AUserFolderWithoutStampsReadsNothing)
{
    // Stamps may already be listed, so the test compares with this count instead of expecting
    // zero.
    const size_t before = GetNumMapStamps();
    // Zero only says that no file failed, so the count below is needed to show that nothing was
    // added.
    EXPECT_EQ(LoadUserStampFiles(m_Folder.Path()), 0u);
    EXPECT_EQ(GetNumMapStamps(), before);
}
