/*
 * Checks that a named lock has one holder at a time, that Release and the destructor both free it,
 * and that lock names become plain file names. The lock folder follows an environment variable,
 * which the tests point at a scratch folder so that they never meet the locks of a running
 * program.
 */
#include "platform/os/InstanceLock.h"

#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
// Locks land in a folder of this test's own.
class InstanceLockTest : public testing::Test
{
protected:
    // Must stay declared before m_UserDir, which takes its path. Members are destroyed in reverse
    // order, so the variable is restored before the folder is removed.
    CScratchFolder m_Folder;
    CScopedEnvironment m_UserDir{"SUNDERMOOR_USER_DIR", m_Folder.Path().c_str()};
};
} // namespace

TEST_F(InstanceLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo)
{
    platform::CInstanceLock first;
    ASSERT_TRUE(first.Acquire("QuentariGame"));
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(platform::CInstanceLock::GetLockPath("QuentariGame"), m_Folder.File("QuentariGame.lock"));
    {
        platform::CInstanceLock second;
        EXPECT_FALSE(second.Acquire("QuentariGame"));
        EXPECT_FALSE(second.IsHeld());
        platform::CInstanceLock other;
        // Another name is another lock, so it can be taken while first still holds its own.
        EXPECT_TRUE(other.Acquire("SomethingElse"));
        EXPECT_TRUE(other.IsHeld());
    }
    first.Release();
    EXPECT_FALSE(first.IsHeld());

    platform::CInstanceLock third;
    EXPECT_TRUE(third.Acquire("QuentariGame"));
    // The destructor frees it as well.
    {
        platform::CInstanceLock scoped;
        // The name must be free before scoped can take it. The block then ends with scoped still
        // holding it, which leaves the freeing to its destructor.
        third.Release();
        EXPECT_TRUE(scoped.Acquire("QuentariGame"));
    }
    platform::CInstanceLock fourth;
    EXPECT_TRUE(fourth.Acquire("QuentariGame"));
}

TEST_F(InstanceLockTest, OddNamesStayInsideTheLockFolder)
{
    // Slashes become underscores, so the name cannot climb out of the folder. An empty name and
    // ".." get an underscore in front: ".." gives "_..", and with ".lock" behind it "_...lock".
    EXPECT_EQ(platform::CInstanceLock::GetLockPath("../../etc/passwd"), m_Folder.File(".._.._etc_passwd.lock"));
    EXPECT_EQ(platform::CInstanceLock::GetLockPath(""), m_Folder.File("_.lock"));
    EXPECT_EQ(platform::CInstanceLock::GetLockPath(".."), m_Folder.File("_...lock"));
}

TEST(InstanceLock, UnusableFolderRunsUnguarded)
{
    CScratchFolder folder;
    // A file where the user folder should be: no lock file can be made under it.
    const std::string blocker = folder.Write("not-a-folder", "x");
    CScopedEnvironment userDir("SUNDERMOOR_USER_DIR", blocker.c_str());
    platform::CInstanceLock lock;
    // Acquire answers true although nothing is locked, so a caller that needs to know must ask
    // IsHeld or GetLastError.
    EXPECT_TRUE(lock.Acquire("QuentariGame"));
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_NE(lock.GetLastError(), 0);
}
