#pragma once

#include "engine/Animation/IMesh.h"
#include "engine/Renderer/GFXMath.h"

#include <cstdint>
#include <vector>

class CBasicGameObject;

// The interface id a pickable graphic answers with its CSelectableObjectNode
// view (the reference added is the graphic's own: release the graphic).
constexpr uint32_t IID_SELECTABLE_OBJECT_NODE = 51;

// The mix-in that makes a graphic pickable: the game object it shows and
// that object's id, which picking hands back, and the ray test itself.
//
// The object is borrowed: its owner clears the graphic before the object
// goes. Threads: the thread that owns the scene.
class CSelectableObjectNode
{
public:
    void SetSelectableObject(CBasicGameObject* object) { m_SelectableObject = object; }
    CBasicGameObject* GetSelectableObject() const { return m_SelectableObject; }
    void SetSelectableObjectID(int32_t id) { m_SelectableObjectID = id; }
    int32_t GetSelectableObjectID() const { return m_SelectableObjectID; }

    // Adds the graphic's hits to results (in the order found); true when
    // results is not empty afterwards. The ray is in the space the graphic's
    // own placement applies in; the graphic says what it tests.
    virtual bool HitTest(const GFXVector3& origin, const GFXVector3& direction, std::vector<SMeshRayHit>& results) = 0;

protected:
    virtual ~CSelectableObjectNode() = default;

private:
    CBasicGameObject* m_SelectableObject = nullptr;   // borrowed
    int32_t m_SelectableObjectID = -1;
};
