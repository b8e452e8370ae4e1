/*
 * Checks that a guard sees a name already held, gives it up on Close and fails open when its lock
 * cannot be made. The environment override must precede the guards, as it moves their lock into
 * the scratch folder.
 */
#include "engine/Services/SingleInstanceGuard.h"

#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

TEST(SingleInstanceGuard, SecondCopyFindsTheFirstRunning)
{
    CScratchFolder folder;
    CScopedEnvironment userDir("SUNDERMOOR_USER_DIR", folder.Path().c_str());

    CSingleInstanceGuard first("QuentariGame", true);
    EXPECT_EQ(first.IsAlreadyRunning(), 0);
    EXPECT_EQ(first.IsCreated(), 1);
    EXPECT_EQ(first.GetLastError(), 0);
    {
        CSingleInstanceGuard second("QuentariGame", true);
        EXPECT_EQ(second.IsAlreadyRunning(), 1);
        EXPECT_EQ(second.IsCreated(), 1);
    }
    // The refused copy took nothing away from the first.
    {
        CSingleInstanceGuard third("QuentariGame", false);
        EXPECT_EQ(third.IsAlreadyRunning(), 1);
    }
    // Close alone frees the name, while the object itself still lives.
    first.Close();
    CSingleInstanceGuard after("QuentariGame", true);
    EXPECT_EQ(after.IsAlreadyRunning(), 0);
}

TEST(SingleInstanceGuard, UnusableLockFolderLetsTheProgramRun)
{
    CScratchFolder folder;
    // A plain file in place of the folder makes locking fail even for root, which permission bits
    // would not.
    const std::string blocker = folder.Write("file-not-folder", "x");
    CScopedEnvironment userDir("SUNDERMOOR_USER_DIR", blocker.c_str());
    CSingleInstanceGuard guard("QuentariGame", true);
    EXPECT_EQ(guard.IsAlreadyRunning(), 0);
    EXPECT_EQ(guard.IsCreated(), 0);
    EXPECT_NE(guard.GetLastError(), 0);
}
