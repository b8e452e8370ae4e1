#pragma once

// A suite of the particle editor's window tests over the install's layouts:
// the layout folder scanned and the editor's strings read once for the
// suite, the layout cache and index cleared after it, and the resource
// manager released when none was there before.

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

class ParticleEditorLayoutSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((data + "/Data/English/ParticalEditorWnd.str").c_str());
    }
    static void TearDownTestSuite()
    {
        ClearLayoutCache();
        ClearLayoutFileIndex();
        if (s_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

private:
    static inline bool s_MadeResourceManager = false;
};
