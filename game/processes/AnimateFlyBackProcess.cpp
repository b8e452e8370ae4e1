/*
 * Flies one figure of a group along the path of the projectile base class and keeps the figure's
 * own model beneath it on the ground. The constructor notes where the figure stands, and each
 * update adds the path's current point to that start and writes the sum to the group and to the
 * model's matrix.
 */
#include "game/processes/AnimateFlyBackProcess.h"

#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"

namespace
{
// The group interface of the node with a reference, or null.
IMultiCharacterGraphic* QueryGroup(CSceneNode* node)
{
    IMultiCharacterGraphic* group = nullptr;
    if (node == nullptr || !node->QueryInterface(IID_MULTI_CHARACTER_GRAPHIC, reinterpret_cast<void**>(&group))) {
        return nullptr;
    }
    return group;
}
} // namespace

CAnimateFlyBackProcess::CAnimateFlyBackProcess(CSceneNode* group, int32_t characterIndex, const float p0[3],
                                               const float p1[3], const float p2[3], const float p3[3],
                                               float flightSeconds, int32_t hideAtEnd, int32_t detachAtEnd)
    : CProjectileSceneNodeProcess(group, p0, p1, p2, p3, flightSeconds, hideAtEnd, detachAtEnd, 0, nullptr,
                                  nullptr),
      m_CharacterIndex(characterIndex)
{
    SetName("CAnimateFlyBackProcess");
    // Read once, so later moves do not add up. If the node has no group interface, m_Start stays
    // zero and OnUpdate moves nothing.
    if (IMultiCharacterGraphic* figures = QueryGroup(group)) {
        figures->GetMemberOffset(uint32_t(characterIndex), m_Start);
        figures->Release();
    }
}

void CAnimateFlyBackProcess::OnUpdate(uint32_t elapsedMs)
{
    // Calls the root class directly and so passes over the projectile's own update. The flight is
    // advanced below.
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    float position[3];
    if (!AdvanceFlight(elapsedMs, position)) {
        return;
    }
    // A start of (2, 0, 1) and a path point of (0.5, 3, 0) give (2.5, 3, 1). The model then gets
    // (2.5, 0, 1).
    const float moved[3] = {m_Start[0] + position[0], m_Start[1] + position[1], m_Start[2] + position[2]};
    IMultiCharacterGraphic* figures = QueryGroup(GetNode());
    if (figures == nullptr) {
        return;
    }
    const uint32_t index = uint32_t(m_CharacterIndex);
    figures->SetMemberOffset(index, moved);
    // The figure's own model follows on the ground.
    CSceneNode* character = figures->GetMember(index);
    void* model = nullptr;
    if (character != nullptr && character->QueryInterface(IID_CHARACTER_GRAPHIC, &model)) {
        GFXMatrix local;
        character->GetLocalMatrix(&local);
        // Elements 12 to 14 hold the translation. The matrix was read first, so the turn and scale
        // are written back unchanged.
        local.m[12] = moved[0];
        local.m[13] = 0.0f;
        local.m[14] = moved[2];
        character->SetLocalMatrix(&local);
        // The face the query handed out, whatever node stands for the figure
        // (a game piece answers for the figure it carries).
        static_cast<ICharacterGraphic*>(model)->Release();
    }
    // GetMember's reference is released even when the node has no character interface.
    if (character != nullptr) {
        character->Release();
    }
    figures->Release();
}
