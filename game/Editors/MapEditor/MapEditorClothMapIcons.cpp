#include "game/Editors/MapEditor/MapEditorViewWindow.h"

// Skeleton: filled by its slice.

int32_t CMapEditorViewWindow::BuildClothMapIcons()
{
    return 0;
}
