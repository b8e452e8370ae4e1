// The game scene sink's characters: made through the character factory,
// animated by the unit animation ids, and their animation events handed to
// the game.
#include "game/SceneNodes/GameSceneSink.h"

#include "engine/Animation/AnimationLoopQueueEntry.h"
#include "engine/Animation/AnimationPlayAndStayQueueEntry.h"
#include "engine/Animation/AnimationStopAllQueueEntry.h"
#include "engine/Animation/IAnimationNode.h"
#include "engine/Core/DebugLog.h"
#include "engine/SceneNode.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/CharacterGraphicFactory.h"
#include "game/SceneNodes/SceneAnimationChoice.h"

namespace
{
constexpr const char* SINK_CHARACTER_EFFECT = "gfx/fx/fxo/OrvaneAnimationNode.fxo";
// The shadow decal a figure stands on unless its request names another, as
// the game's callers pass it.
constexpr const char* SINK_CHARACTER_SHADOW = "Game/Gfx/Decals/UnitShadow.png";
// A one-shot eases out over this long into the idle that follows it.
constexpr float SINK_ONE_SHOT_EASE_OUT = 0.2f;
constexpr int32_t SINK_VARIANT_DRAWS = 32768;
// The animation types of the definitions, 0 .. 160.
constexpr int32_t SINK_ANIMATION_TYPE_COUNT = 161;

// The node's animation face with its reference for the caller; null when
// it is no animation node.
IAnimationNode* QueryAnimationNode(CSceneNode* node)
{
    void* out = nullptr;
    if (node == nullptr || !node->QueryInterface(IID_ANIMATION_NODE, &out)) {
        return nullptr;
    }
    return static_cast<IAnimationNode*>(out);
}

ICharacterGraphic* QueryCharacter(CSceneNode* node)
{
    void* out = nullptr;
    if (node == nullptr || !node->QueryInterface(IID_CHARACTER_GRAPHIC, &out)) {
        return nullptr;
    }
    return static_cast<ICharacterGraphic*>(out);
}

// The first type of the choice the model has animations of, and how many;
// -1 when it has none of them.
int32_t FindPlayableType(IAnimationNode& animations, const SSceneAnimationChoice& choice, int32_t& count)
{
    for (int32_t type : choice.types) {
        if (type < 0) {
            break;
        }
        count = animations.GetAnimationCountOfType(type);
        if (count > 0) {
            return type;
        }
    }
    count = 0;
    return -1;
}
} // namespace

CSceneNode* CGameSceneSink::CreateCharacter(const SSceneNodeRequest& request)
{
    if (m_Scene == nullptr) {
        return nullptr;
    }
    const char* effect = request.effect != nullptr && request.effect[0] != '\0' ? request.effect
                                                                                : SINK_CHARACTER_EFFECT;
    const char* shadow = request.shadow != nullptr && request.shadow[0] != '\0' ? request.shadow
                                                                                : SINK_CHARACTER_SHADOW;
    // The game's callers' arguments: no colours yet (SetNodeColours gives
    // them), scaling on zoom, the shadow, blinking, no spin.
    CCharacterGraphic* character = CreateCharacterGraphic(
        m_Scene, request.resource, request.skeleton, request.overlay, nullptr, nullptr, request.scale, request.animationPack,
        effect, 0, nullptr, 0, 0, 0.0f, 1, 1, 0, nullptr, 1, shadow, -1, nullptr, 0.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 0.0f, 1.0f, 0);
    if (character == nullptr) {
        return nullptr;
    }
    // The factory names it after its model; the caller's name tells whose
    // figure it is.
    if (request.name != nullptr && request.name[0] != '\0') {
        character->SetName(request.name);
    }
    return character;
}

void CGameSceneSink::PlayNodeAnimation(CSceneNode* node, int32_t animationId, int32_t variantDraw,
                                       float blendSeconds)
{
    SmartPtr<IAnimationNode> animations;
    animations.Attach(QueryAnimationNode(node));
    if (!animations) {
        return;
    }
    const SSceneAnimationChoice choice = ChooseSceneAnimation(animationId);
    int32_t count = 0;
    int32_t type = -1;
    if (choice.any) {
        // The entries find animations by type: any animation is the first
        // type the model has animations of.
        for (int32_t candidate = 0; candidate < SINK_ANIMATION_TYPE_COUNT && count == 0; ++candidate) {
            count = animations->GetAnimationCountOfType(candidate);
            type = candidate;
        }
    } else if (choice.play != ESceneAnimationPlay::NONE) {
        type = FindPlayableType(*animations, choice, count);
    }
    if (type < 0 || count <= 0) {
        return;
    }
    const int32_t draw = variantDraw < 0 ? 0 : variantDraw % SINK_VARIANT_DRAWS;
    const int32_t variant = draw % count;

    SCharacterRecord& record = m_Characters[node];
    record.animation = animationId;
    record.once.Reset();
    const float blend = blendSeconds > 0.0f ? blendSeconds : 0.0f;
    animations->ClearAnimationQueue();
    SmartPtr<CAnimationQueueEntry> stop(new CAnimationStopAllQueueEntry(node, 0.0f, blend));
    animations->QueueAnimation(stop.Get());
    if (choice.play == ESceneAnimationPlay::LOOP) {
        SmartPtr<CAnimationQueueEntry> loop(new CAnimationPlayAndStayQueueEntry(node, 0.0f, type, variant, blend, 1.0f));
        animations->QueueAnimation(loop.Get());
        return;
    }
    const bool hold = choice.play == ESceneAnimationPlay::HOLD;
    SmartPtr<CAnimationLoopQueueEntry> once(new CAnimationLoopQueueEntry(
        node, 0.0f, type, variant, 1, blend, SINK_ONE_SHOT_EASE_OUT, hold ? 1 : 0, 1.0f));
    animations->QueueAnimation(once.Get());
    record.once = once.Get();
    if (hold) {
        return;
    }
    // Back to standing: the idle eases in as the one-shot eases out.
    const int32_t idles = animations->GetAnimationCountOfType(SCENE_ANIMATION_TYPE_IDLE);
    if (idles > 0) {
        const float end = once->GetDuration();
        SmartPtr<CAnimationQueueEntry> idle(new CAnimationPlayAndStayQueueEntry(
            node, end > SINK_ONE_SHOT_EASE_OUT ? end - SINK_ONE_SHOT_EASE_OUT : 0.0f, SCENE_ANIMATION_TYPE_IDLE,
            draw % idles, SINK_ONE_SHOT_EASE_OUT, 1.0f));
        animations->QueueAnimation(idle.Get());
    }
}

int32_t CGameSceneSink::GetNodeAnimation(CSceneNode* node)
{
    const auto found = m_Characters.find(node);
    return node == nullptr || found == m_Characters.end() ? -1 : found->second.animation;
}

int32_t CGameSceneSink::GetNodeAnimationEventFlag(CSceneNode* node, int32_t event)
{
    SmartPtr<ICharacterGraphic> character;
    character.Attach(QueryCharacter(node));
    return character ? character->GetAnimationEventFlag(event) : 0;
}

int32_t CGameSceneSink::GetNodeAnimationEventValue(CSceneNode* node, int32_t event)
{
    SmartPtr<ICharacterGraphic> character;
    character.Attach(QueryCharacter(node));
    return character ? character->GetAnimationEventValue(event) : -1;
}

bool CGameSceneSink::IsNodeAnimationDone(CSceneNode* node)
{
    const auto found = m_Characters.find(node);
    if (node == nullptr || found == m_Characters.end() || found->second.animation == -1) {
        return true;
    }
    // A looping animation never ends; a one-shot once its entry finished.
    const CAnimationQueueEntry* once = found->second.once.Get();
    return once != nullptr && once->IsFinished();
}

void CGameSceneSink::SetNodeAnimationEventHandler(CSceneNode* node, SceneAnimationEventHandler handler,
                                                  int32_t objectId)
{
    SmartPtr<ICharacterGraphic> character;
    character.Attach(QueryCharacter(node));
    if (!character) {
        return;
    }
    SCharacterRecord& record = m_Characters[node];
    record.handler = handler;
    record.objectId = objectId;
    character->SetAnimationEventCallback(handler != nullptr ? &CGameSceneSink::ForwardAnimationEvent : nullptr);
}

void CGameSceneSink::ForwardAnimationEvent(int32_t kind, CSceneNode* node, const char* text)
{
    // The sink installed now; a character that outlived its sink reaches
    // nobody.
    auto* sink = dynamic_cast<CGameSceneSink*>(&GetSceneSink());
    if (sink == nullptr || node == nullptr) {
        return;
    }
    const auto found = sink->m_Characters.find(node);
    if (found == sink->m_Characters.end() || found->second.handler == nullptr) {
        return;
    }
    // The moments the game acts on: a flag set (the attack hits, the swing,
    // ...) or a named sound; a flag going off again is the character's own.
    if (kind != CHARACTER_EVENT_PLAY_SOUND) {
        SmartPtr<ICharacterGraphic> character;
        character.Attach(QueryCharacter(node));
        if (!character || character->GetAnimationEventFlag(kind) == 0) {
            return;
        }
    }
    // Copied: the handler may replace the record (a node rebuilt).
    const SCharacterRecord record = found->second;
    record.handler(record.objectId, kind, node, text);
}
