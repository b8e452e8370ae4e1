#pragma once

#include "engine/Animation/IMesh.h"
#include "engine/Renderer/GFXMath.h"

#include <cstdint>
#include <vector>

// The interface id a pickable graphic answers with its CSelectableObjectNode
// view (the reference added is the graphic's own: release the graphic).
constexpr uint32_t IID_SELECTABLE_OBJECT_NODE = 51;

// One hit of a ray test: the point in the space the ray was given in and
// the distance along the ray.
using SRayHit = SMeshRayHit;

// The mix-in that makes a graphic pickable: which game object it draws, as
// the object's kind (the game-object kind index: 2 a unit, 3 an
// improvement, 9 a goodie hut, ...) and id, and the ray test on the
// graphic's geometry. Picking reads the kind and id and asks the world for
// the object, so a node that outlives its object finds nothing rather than
// a freed pointer. Kind and id are -1 while no object has bound the node.
//
// The outer graphic owns the reference count; the mix-in holds nothing.
// Threads: the thread that owns the scene.
class CSelectableObjectNode
{
public:
    static constexpr int32_t UNBOUND = -1;

    void SetObjectKind(int32_t kind) { m_ObjectKind = kind; }
    int32_t GetObjectKind() const { return m_ObjectKind; }
    void SetObjectID(int32_t id) { m_ObjectID = id; }
    int32_t GetObjectID() const { return m_ObjectID; }

    // The ray comes in the graphic's own space (the caller took out the
    // graphic's whole world matrix). Appends one hit for every triangle the
    // ray meets and never removes one; true when hits is not empty
    // afterwards, so a caller sharing one list over several graphics gets
    // true also from a graphic that added nothing.
    virtual bool IntersectRay(const GFXVector3& origin, const GFXVector3& direction, std::vector<SRayHit>& hits) = 0;

protected:
    virtual ~CSelectableObjectNode() = default;

private:
    int32_t m_ObjectKind = UNBOUND;
    int32_t m_ObjectID = UNBOUND;
};

class CSceneNode;

// Binds a node to the game object it draws: when the node answers the
// selectable interface, its id and then its kind are set. Nothing for null
// or a node that is not pickable.
void BindSelectableObjectNode(CSceneNode* node, int32_t kind, int32_t id);
