#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Map/MapStamp.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/Objects/SelectableObject.h"

// Skeleton: filled by its slice.

void CMapEditorViewWindow::CreateMarkerGraphics()
{
}

void CMapEditorViewWindow::ReleaseMarkerGraphics()
{
}

CEditorTileGraphic*CMapEditorViewWindow::GetMarkerGraphic(int32_t /*kind*/) const
{
    return nullptr;
}

void CMapEditorViewWindow::RedrawNPCMarkers()
{
}

void CMapEditorViewWindow::RedrawQuestMarkers()
{
}

void CMapEditorViewWindow::RedrawCreatureMarkers()
{
}

void CMapEditorViewWindow::RedrawResourceMarkers()
{
}

void CMapEditorViewWindow::RedrawGoodieHutMarkers()
{
}

void CMapEditorViewWindow::RedrawWildlandsMarkers()
{
}

void CMapEditorViewWindow::RedrawBlockedMarkers()
{
}

void CMapEditorViewWindow::RedrawEscapeMarkers()
{
}

void CMapEditorViewWindow::RedrawMinorFactionMarkers()
{
}

void CMapEditorViewWindow::RedrawModifierMarkers()
{
}

void CMapEditorViewWindow::RedrawStartLocationMarkers()
{
}

void CMapEditorViewWindow::RedrawAllMarkers()
{
}

int32_t CMapEditorViewWindow::FindNPCMarker(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::FindQuestMarker(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::FindCreatureMarker(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::FindResourceMarker(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::FindGoodieHutMarker(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::FindEscapeMarker(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::FindMinorFactionMarker(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::FindModifierMarker(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::FindBlockedMarker(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::FindRandomStartMarker(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::FindTacticalStartMarker(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::FindWildlandsMarker(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::FindStartLocationSlot(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::GetQuestMarkerValue(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::GetQuestMarkerValue2(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

int32_t CMapEditorViewWindow::GetCreatureMarkerValue(int32_t /*x*/, int32_t /*y*/) const
{
    return 0;
}

const char*CMapEditorViewWindow::GetQuestMarkerName(int32_t /*x*/, int32_t /*y*/) const
{
    return nullptr;
}

const char*CMapEditorViewWindow::GetCreatureMarkerName(int32_t /*x*/, int32_t /*y*/) const
{
    return nullptr;
}

const char*CMapEditorViewWindow::GetWildlandsMarkerName(int32_t /*x*/, int32_t /*y*/, int32_t* /*value3*/) const
{
    return nullptr;
}

void CMapEditorViewWindow::GetMarkerQuadHeights(int32_t /*x*/, int32_t /*y*/, float /*heights*/[4]) const
{
}

void CMapEditorViewWindow::DrawTileRegion(CEditorTileGraphic* /*graphic*/, const float /*colour*/[4],
                                          const std::vector<std::pair<int32_t, int32_t>>& /*tiles*/) const
{
}

int32_t CMapEditorViewWindow::HighlightTile(int32_t /*x*/, int32_t /*y*/, int32_t* /*out*/, int32_t /*unused*/, int32_t /*which*/)
{
    return 0;
}

void CMapEditorViewWindow::RedrawMarkerList(int32_t /*kind*/, const std::vector<SMapEditorMarkerRecord>& /*list*/, const float /*colour*/[4])
{
}

void CMapEditorViewWindow::RedrawPointList(int32_t /*kind*/, const std::vector<SMapEditorTilePoint>& /*list*/, const float /*colour*/[4])
{
}

void CMapEditorViewWindow::RedrawTripleList(int32_t /*kind*/, const std::vector<SMapEditorTileTriple>& /*list*/, const float /*colour*/[4])
{
}
