/*
 * Bundles the plain values of one tile with three counted references: a game object, a scene node
 * and an extra. Objects pass a type check before they are held, while a node is taken out of its
 * parent before it is let go. Init and the destructor both go through Release, so a record can be
 * reused or dropped at any point without its node staying in the scene.
 */
#include "game/Editors/MapEditor/PlacedObjectRecord.h"

#include "engine/SceneNode.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldProp.h"

CPlacedObjectRecord::CPlacedObjectRecord() = default;

CPlacedObjectRecord::~CPlacedObjectRecord()
{
    Release();
}

void CPlacedObjectRecord::Init()
{
    // The references go first, so a record in use can be reset without leaving its node under a
    // parent.
    Release();
    m_HighlightState = -1;
    m_SecondState = -1;
    m_WorldPosition[0] = 0.0f;
    m_WorldPosition[1] = 0.0f;
    m_WorldPosition[2] = 0.0f;
    m_Column = 0;
    m_Row = 0;
    m_Scale = 1.0f;
    m_Ring = RING_CORE;
    m_Edge = 0;
    m_Flags = 0;
}

void CPlacedObjectRecord::SetWorldPosition(float x, float y, float z)
{
    m_WorldPosition[0] = x;
    m_WorldPosition[1] = y;
    m_WorldPosition[2] = z;
}

bool CPlacedObjectRecord::AttachObject(CSelectableObject* object)
{
    // The object tools also place world props and improvements (a city's
    // hub among them); the record keeps those too, so that placing on the
    // tile again replaces what it made.
    const bool accepted = dynamic_cast<CGoodieHut*>(object) != nullptr || dynamic_cast<CDungeon*>(object) != nullptr ||
                          dynamic_cast<CResourceHoard*>(object) != nullptr ||
                          dynamic_cast<CUnit*>(object) != nullptr || dynamic_cast<CWorldProp*>(object) != nullptr ||
                          dynamic_cast<CImprovement*>(object) != nullptr;
    if (!accepted) {
        return false;
    }
    m_Object.Reset(object);
    return true;
}

int32_t CPlacedObjectRecord::GetObjectKind() const
{
    return m_Object ? m_Object->GetKind() : -1;
}

void CPlacedObjectRecord::SetNode(CSceneNode* node)
{
    // Setting the node already held must do nothing: RemoveNode would detach it and might drop its
    // last reference before the Reset below.
    if (node == m_Node.Get()) {
        return;
    }
    RemoveNode();
    m_Node.Reset(node);
}

void CPlacedObjectRecord::SetExtra(ICoreUnknown* extra)
{
    m_Extra.Reset(extra);
}

void CPlacedObjectRecord::ReleaseExtra()
{
    m_Extra.Reset();
}

void CPlacedObjectRecord::ReleaseObject()
{
    m_Object.Reset();
}

void CPlacedObjectRecord::RemoveNode()
{
    if (!m_Node) {
        return;
    }
    // The parent is handed the node's raw pointer, so this must come before the Reset. A node
    // without a parent is just released.
    if (CSceneNode* parent = m_Node->GetParent()) {
        parent->RemoveChild(m_Node.Get());
    }
    m_Node.Reset();
}

void CPlacedObjectRecord::Release()
{
    ReleaseExtra();
    ReleaseObject();
    RemoveNode();
}
