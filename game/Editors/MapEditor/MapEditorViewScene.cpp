#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Map/MapStamp.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/Objects/SelectableObject.h"

// Skeleton: filled by its slice.

HRESULT CMapEditorViewWindow::InitScene()
{
    return 0;
}

void CMapEditorViewWindow::InitDXSASEffects()
{
}

void CMapEditorViewWindow::ApplyPostEffectSettings()
{
}

void CMapEditorViewWindow::UpdateView()
{
}

void CMapEditorViewWindow::UpdateVisibleArea()
{
}

void CMapEditorViewWindow::DragPan(int16_t /*previousX*/, int16_t /*previousY*/, int16_t /*x*/, int16_t /*y*/)
{
}

void CMapEditorViewWindow::RotateByMouse(int16_t /*horizontal*/, int16_t /*vertical*/)
{
}

HRESULT CMapEditorViewWindow::UpdateObjectGraphics(float /*seconds*/)
{
    return 0;
}

void CMapEditorViewWindow::ReleaseResources()
{
}

HRESULT CMapEditorViewWindow::SetClothMapMode(int32_t /*mode*/)
{
    return 0;
}

void CMapEditorViewWindow::ApplyClothMapModeToTerrain(int32_t /*mode*/)
{
}

void CMapEditorViewWindow::UpdateSceneLevels()
{
}

void CMapEditorViewWindow::AllocateSectorGrids()
{
}

void CMapEditorViewWindow::FreeSectorGrids()
{
}

void CMapEditorViewWindow::RebuildClothMapIcons()
{
}

int32_t CMapEditorViewWindow::SetRenderModeCallback(const char* /*user*/, uint32_t /*passHash*/, CEffectWrapper* /*effect*/, CDrawManagerNode* /*node*/)
{
    return 0;
}
