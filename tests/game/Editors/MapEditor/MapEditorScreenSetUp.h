#pragma once

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "tests/TestPaths.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <initializer_list>
#include <string>

// What a test of a map editor screen stands on: a 1024 x 768 shell and root,
// the install's layouts and the named string tables. True when the resource
// manager was made here, which the test then releases at its end.
inline bool SetUpMapEditorScreen(CEmptyGameShell& shell, MWin& root, std::initializer_list<const char*> tables)
{
    SetBasicGameShell(&shell);
    shell.SetDisplayMode(1024, 768);
    const bool madeResources = CResourceManager::GetGlobal() == nullptr;
    const std::string data = GetTestDataDir();
    ScanLayoutFolder((data + "/Screens").c_str(), 0);
    for (const char* table : tables) {
        GetStringTableManager().LoadFile((data + "/Data/English/" + table + ".str").c_str());
    }
    root.SetSize(1024, 768);
    root.RecalculateRects();
    return madeResources;
}
