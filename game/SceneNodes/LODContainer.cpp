/*
 * Each update reads one level-of-detail value from the scene and turns it into one of three
 * results for a whole group of nodes: hidden, shown partly faded, or shown opaque. The fade goes
 * down through the children's transparency-fade interfaces, so a child without one simply appears
 * and disappears with the container. A flag links the updates, so the children's transparency is
 * reset once on reaching full visibility and then left to whoever else sets it.
 */
#include "game/SceneNodes/LODContainer.h"

#include "engine/Core/DebugLog.h"
#include "engine/IScene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/SceneNodes/IFOWTransparencyFadeNode.h"

#include <new>

namespace
{
// At or below: hidden. At or above the full mark: shown without a fade.
constexpr float LOD_CONTAINER_HIDDEN_AT = 0.0001f;
constexpr float LOD_CONTAINER_FULL_AT = 0.99999f;

void SetNodeFadeTransparency(ICoreUnknown* node, float transparency)
{
    void* out = nullptr;
    // A successful query adds a reference, which the Release below gives back. A null node or one
    // without the fade is passed over.
    if (node != nullptr && node->QueryInterface(IID_FOW_TRANSPARENCY_FADE_NODE, &out) && out != nullptr) {
        auto* fade = static_cast<IFOWTransparencyFadeNode*>(out);
        fade->SetFOWTransparency(transparency);
        fade->Release();
    }
}
} // namespace

CLODContainer::CLODContainer(int32_t lodLevel) : m_LODLevel(lodLevel) {}

bool CLODContainer::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out != nullptr && interfaceId == IID_LOD_CONTAINER) {
        AddRef();
        *out = static_cast<CSceneNode*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

HRESULT CLODContainer::Initialize(IRenderContext* context)
{
    // Kept before the base call, so a container whose base initialization fails can still read its
    // level.
    m_Scene = dynamic_cast<IScene*>(context);
    return CSceneNode::Initialize(context);
}

HRESULT CLODContainer::Update(float /*seconds*/)
{
    if (m_Scene == nullptr) {
        return S_OK;
    }
    const float value = m_Scene->GetLODValue(m_LODLevel);
    if (value <= LOD_CONTAINER_HIDDEN_AT) {
        // The children's transparency is not touched here; the flag makes a jump straight to full
        // visibility clear what an earlier fade left.
        m_HiddenByLOD = 1;
        SetHidden(true);
        return S_OK;
    }
    if (value < LOD_CONTAINER_FULL_AT) {
        m_HiddenByLOD = 1;
        SetHidden(false);
        // A value of 0.25 gives the children transparency 0.75.
        SetChildrenTransparency(1.0f - value);
        return S_OK;
    }
    // Reached full visibility from a fade or a hide: otherwise the children
    // would keep the last fade's transparency for good.
    if (m_HiddenByLOD != 0) {
        m_HiddenByLOD = 0;
        SetHidden(false);
        SetChildrenTransparency(0.0f);
    }
    return S_OK;
}

void CLODContainer::SetChildrenTransparency(float transparency)
{
    for (int32_t index = 0; index < GetChildCount(); ++index) {
        CSceneNode* child = GetChild(index);
        if (child == nullptr) {
            continue;
        }
        SetNodeFadeTransparency(child, transparency);
        void* out = nullptr;
        if (!child->QueryInterface(IID_MULTI_CHARACTER_GRAPHIC, &out) || out == nullptr) {
            continue;
        }
        auto* group = static_cast<IMultiCharacterGraphic*>(out);
        for (uint32_t figure = 0; figure < group->GetMemberCount(); ++figure) {
            // GetMember's pointer is released after use, unlike GetChild's above.
            CSceneNode* member = group->GetMember(figure);
            SetNodeFadeTransparency(member, transparency);
            if (member != nullptr) {
                member->Release();
            }
        }
        group->Release();
    }
}

CLODContainer* CreateLODContainer(IScene* scene, int32_t lodIndex)
{
    if (scene == nullptr) {
        return nullptr;
    }
    auto* container = new (std::nothrow) CLODContainer(lodIndex);
    if (container == nullptr) {
        return nullptr;
    }
    container->AddRef();
    if (FAILED(container->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateLODContainer - the container failed to initialize (level %ld)",
                         static_cast<long>(lodIndex));
    }
    RegisterSceneNode(container);
    return container;
}
