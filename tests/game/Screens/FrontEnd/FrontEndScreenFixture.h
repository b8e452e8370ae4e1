#pragma once

#include "engine/ResourceManager.h"
#include "game/Shell/HeadlessGame.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

// What the front-end screens' suites set up once: the sample data's
// definitions read before the suite and unloaded after it. The global
// resource manager the load may make is let go only when the suite made it,
// so that one the test program already holds outlives the suite.
class CFrontEndScreenTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1);
    }
    static void TearDownTestSuite()
    {
        UnloadHeadlessDefinitions();
        if (s_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

private:
    static inline bool s_MadeResourceManager = false;
};
