#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Map/MapStamp.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/Objects/SelectableObject.h"

// Skeleton: filled by its slice.

void CMapEditorViewWindow::Initialize()
{
}

intptr_t CMapEditorViewWindow::HandleMessage(MWin* /*window*/, uint32_t /*message*/, uintptr_t /*param*/, uintptr_t /*data*/)
{
    return 0;
}

void CMapEditorViewWindow::OnUpdateTick(uint32_t /*elapsedMs*/)
{
}

void CMapEditorViewWindow::OnMouseMoveMessage(int32_t /*x*/, int32_t /*y*/, uint32_t /*modifiers*/)
{
}

void CMapEditorViewWindow::OnMouseWheel(int32_t /*x*/, int32_t /*y*/, int32_t /*delta*/, uint32_t /*modifiers*/)
{
}

void CMapEditorViewWindow::EndAllDrags()
{
}

HRESULT CMapEditorViewWindow::InitMapGfx()
{
    return 0;
}

HRESULT CMapEditorViewWindow::FinishInitMapGfx()
{
    return 0;
}

HRESULT CMapEditorViewWindow::ReleaseMapGfx()
{
    return 0;
}

void CMapEditorViewWindow::BeginMapThumbnail(bool /*small*/, const char* /*name*/)
{
}

void CMapEditorViewWindow::TakeThumbnail()
{
}

void CMapEditorViewWindow::RequestMapSave(const char* /*name*/)
{
}

std::string CMapEditorViewWindow::GetMapInfoLine() const
{
    return {};
}

void CMapEditorViewWindow::RefreshClothMapState(bool /*force*/)
{
}

void CMapEditorViewWindow::SetSpawnCount(int32_t /*count*/)
{
}

void CMapEditorViewWindow::SetSpawnLevel(int32_t /*level*/)
{
}

int32_t CMapEditorViewWindow::GetListEntryValue(MWin* /*listBox*/)
{
    return 0;
}

std::string CMapEditorViewWindow::GetMapFolder() const
{
    return {};
}

void CMapEditorViewWindow::ScreenToGround(float* /*out*/, int16_t /*x*/, int16_t /*y*/, GFXVector3* /*rayOrigin*/, GFXVector3* /*rayDirection*/)
{
}

int CMapEditorViewWindow::OnMouseMove(int32_t /*code*/, MWin* /*source*/, int32_t /*x*/, int32_t /*y*/)
{
    return 0;
}

CMapEditorViewWindow* CurrentMapEditorView = nullptr;

CMapEditorViewWindow::CMapEditorViewWindow(MWin* parent) : CMapViewWindow(parent)
{
}

CMapEditorViewWindow::~CMapEditorViewWindow()
{
}

MWin* CMapEditorViewWindow::Create(MWin* /*parent*/, MemManager* /*pool*/, uint16_t /*id*/)
{
    return nullptr;
}

CDXSASDrawManagerNode* CMapEditorViewWindow::BuildSceneDrawNode()
{
    return CMapViewWindow::BuildSceneDrawNode();
}

void CMapEditorViewWindow::AddOverlayDrawNodes(CDrawManagerNode* /*windowNode*/)
{
}

void CMapEditorViewWindow::SetScrollKeyHeld(int32_t /*index*/, int32_t /*held*/)
{
}

void RegisterMapEditorViewWindowType()
{
}

void SetMapEditorMapReady(int32_t /*ready*/)
{
}

CSectorMapper* CMapEditorViewWindow::GetSectorMapper() const
{
    return nullptr;
}
