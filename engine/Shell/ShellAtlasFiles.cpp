#include "engine/Shell/BasicGameShell.h"

#include "engine/Core/ZUDedoManager.h"

HRESULT CBasicGameShell::GenerateAtlasFiles()
{
    // Waits for: CTextureAtlasGenerator
    // The manager keeps its own lock, so the graphics thread may read packs
    // beside the main thread.
    return GetLayoutPackManager() != nullptr ? S_OK : E_FAIL;
}
