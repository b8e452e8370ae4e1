/*
 * Makes the figures that tile designs show, shares each one between tiles and animates those that
 * are seen. A request finds or builds a container under the hash of the model's name and wraps it
 * in an instance node; drawing that node marks the cache entry, and the next animation pass
 * updates the marked entries. The pass must therefore run after the drawing that sets the marks
 * and before they are cleared. One process-wide state holds both caches, the pedestrian switch and
 * the random stream. The colour and attachment helpers also serve callers that build a figure of
 * their own.
 */
#include "game/Graphics/TileDesignCharacters.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SmartPtr.h"
#include "engine/IScene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/CharacterGraphicFactory.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/SceneNodes/LODContainer.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/World/IGameContext.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace
{
constexpr const char* TILE_CHARACTER_EFFECT = "gfx/fx/fxo/OrvaneAnimationNode.fxo";
constexpr const char* TILE_CHARACTER_SHADOW = "Game/Gfx/Decals/UnitShadow.png";
// The level of every levelled character's container in a game, and the
// level whose value decides whether they animate.
constexpr int32_t TILE_CHARACTER_GAME_LEVEL = 7;
constexpr float TILE_CHARACTER_SHOWN_ABOVE = 0.0001f;
constexpr int32_t TILE_CHARACTER_EDITOR_GAME_TYPE = 4;
constexpr int32_t TILE_CHARACTER_START_SECONDS = 10;

// One cached figure. The cache's reference keeps the container alive even when no tile shows it,
// until a release removes the entry.
struct STileCharacterEntry
{
    SmartPtr<CLODContainer> node;
    int32_t drawn = 0;
    uint64_t made = 0;   // the state's count of entries when it was made
};

using TTileCharacterCache = std::map<uint32_t, STileCharacterEntry>;

// The game thread makes and animates the characters; the drawing marks
// them and empties the caches between games: one lock over the caches, the
// switch and the stream, never held while a node is made, updated or let
// go of.
struct STileCharacterState
{
    std::mutex lock;
    // The number the next entry gets. It runs on across both caches and is not reset by a release,
    // so a mark taken earlier stays comparable.
    uint64_t made = 0;
    TTileCharacterCache levelled;
    TTileCharacterCache everywhere;   // level -1
    bool pedestriansDisabled = true;
    // Equal characters start their animation at different times; the draws
    // come from a stream of their own so that the game's numbers stay put.
    platform::CCrtRandomStream random{1};
};

STileCharacterState& TileCharacters()
{
    // Built on the first call, which the language makes safe against two threads arriving
    // together.
    static STileCharacterState state;
    return state;
}

// Under the state's lock.
STileCharacterEntry* FindTileCharacterEntry(uint32_t hash)
{
    STileCharacterState& state = TileCharacters();
    for (TTileCharacterCache* cache : {&state.levelled, &state.everywhere}) {
        const auto found = cache->find(hash);
        if (found != cache->end()) {
            // The pointer leads into the map, so it holds good only while the caller keeps the
            // lock: a release may erase the entry afterwards.
            return &found->second;
        }
    }
    return nullptr;
}

// Under the state's lock: the cache's characters drawn this frame, each
// with a reference.
void CollectDrawnTileCharacters(const TTileCharacterCache& cache, std::vector<SmartPtr<CLODContainer>>& out)
{
    for (const auto& [hash, entry] : cache) {
        // The copy pushed below carries a reference of its own, so the container outlives the lock
        // even when the cache is emptied meanwhile.
        if (entry.node && entry.drawn != 0) {
            out.push_back(entry.node);
        }
    }
}

// Runs without the state's lock. The references in the list keep the containers alive for the
// whole pass.
void AnimateTileCharacters(const std::vector<SmartPtr<CLODContainer>>& nodes, float seconds)
{
    for (const SmartPtr<CLODContainer>& node : nodes) {
        // The containers stand in no scene tree (the instances draw them):
        // they and their characters are updated here.
        node->Update(seconds);
        for (int32_t i = 0; i < node->GetChildCount(); ++i) {
            if (CSceneNode* child = node->GetChild(i)) {
                child->Update(seconds);
            }
        }
    }
}

} // namespace

// Fills out in three passes, and a later pass wins: links overwrite slot colours, which overwrite
// the copy of own. If a slot colour paints 3 red and a link takes 5 from 3, out[5] gets the old
// own[3], not red. Both arrays need MATERIAL_ID_COUNT rows and must not be the same one, or the
// links would read colours already changed.
void MakePropModelColors(const CPropModelType& model, const float (*own)[4], float (*out)[4])
{
    for (int32_t id = 0; id < MATERIAL_ID_COUNT; ++id) {
        std::copy(own[id], own[id] + 4, out[id]);
    }
    for (int32_t i = 0; i < model.GetNumColorSlots(); ++i) {
        const SPropSlotColor slot = model.GetColorSlotAt(i);
        // A slot outside the table is skipped; without the test the copy would write past out.
        if (slot.slot >= 0 && slot.slot < MATERIAL_ID_COUNT) {
            std::copy(slot.rgba, slot.rgba + 4, out[slot.slot]);
        }
    }
    for (int32_t i = 0; i < model.GetNumColorLinks(); ++i) {
        const SPropColorLink link = model.GetColorLinkAt(i);
        // From the graphic's own colour, not the working one.
        if (link.slot >= 0 && link.slot < MATERIAL_ID_COUNT && link.source >= 0 && link.source < MATERIAL_ID_COUNT) {
            std::copy(own[link.source], own[link.source] + 4, out[link.slot]);
        }
    }
}

// The main figure and its attachments both come through here, so they get the same effect, shadow,
// eye texture and light map.
CCharacterGraphic* CreatePropCharacterModel(IScene* scene, const char* modelFile, const char* skeletonFile,
                                            const CPropModelType& model, const char* crestTexture,
                                            const char* animationPack, const float (*colours)[4], int32_t mapKind)
{
    return CreateCharacterGraphic(scene, modelFile, skeletonFile, model.GetEyeTexture().c_str(), crestTexture,
                                  model.GetLightMap().c_str(), 1.0f, animationPack, TILE_CHARACTER_EFFECT, 0, colours,
                                  MATERIAL_ID_COUNT, mapKind, 0.0f, 0, 1, 0, nullptr, 1, TILE_CHARACTER_SHADOW, 1,
                                  nullptr, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0);
}

// Each attachment is built as a small figure without a skeleton or animation pack, in the same
// colours as the body. One that can't be made, or whose bone no skeleton has, is left out and the
// rest go on.
void AttachPropModelAttachments(CCharacterGraphic* character, const CPropModelType& model, IScene* scene,
                                const char* crestTexture, const float (*colours)[4], int32_t mapKind,
                                CSceneNode* boundsOwner)
{
    if (character == nullptr) {
        return;
    }
    char name[512];
    for (const SPropAttachment& extra : model.GetAttachments()) {
        SmartPtr<CCharacterGraphic> attachment;
        attachment.Attach(
            CreatePropCharacterModel(scene, extra.model.c_str(), "", model, crestTexture, nullptr, colours, mapKind));
        if (!attachment) {
            continue;
        }
        // A longer name is cut to 511 characters and still ends in a zero.
        std::snprintf(name, sizeof(name), "%s_%s_%s", "ped_attachment", extra.bone.c_str(), extra.model.c_str());
        attachment->SetName(name);
        const uint32_t skeletons = character->GetSkeletonCount();
        for (uint32_t skeleton = 0; skeleton < skeletons; ++skeleton) {
            // A result other than 0 counts as hung, and the search stops there, so that one
            // attachment is not hung on a second skeleton with the same bone.
            if (character->AttachNodeToFrameByName(int32_t(skeleton), extra.bone.c_str(), attachment.Get(), 1, 0, -1,
                                                   nullptr, 1) != 0) {
                (boundsOwner != nullptr ? boundsOwner : character)->SetBoundsDirty();
                break;
            }
        }
    }
}

void SetPedestriansDisabled(bool disabled)
{
    STileCharacterState& state = TileCharacters();
    std::lock_guard<std::mutex> hold(state.lock);
    state.pedestriansDisabled = disabled;
}

bool ArePedestriansDisabled()
{
    STileCharacterState& state = TileCharacters();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.pedestriansDisabled;
}

CPedestrianInstanceSceneNode::CPedestrianInstanceSceneNode(CSceneNode* source, uint32_t nameHash)
    : CInstanceSceneNode(source), m_NameHash(nameHash)
{
}

HRESULT CPedestrianInstanceSceneNode::Render(IRenderContext* context)
{
    // Marked before the draw and whatever its result, so the figure moves on in the next animation
    // pass.
    MarkTileDesignCharacterUsed(m_NameHash);
    return CInstanceSceneNode::Render(context);
}

CPedestrianInstanceSceneNode* CreatePedestrianInstanceSceneNode(CSceneNode* source, uint32_t nameHash)
{
    auto* node = new (std::nothrow) CPedestrianInstanceSceneNode(source, nameHash);
    if (node == nullptr) {
        return nullptr;
    }
    node->AddRef();
    RegisterSceneNode(node);
    return node;
}

void MarkTileDesignCharacterUsed(uint32_t nameHash)
{
    std::lock_guard<std::mutex> hold(TileCharacters().lock);
    // An instance can outlive its cache entry, as it has its own reference to the container. The
    // hash is then not found and nothing is marked.
    if (STileCharacterEntry* entry = FindTileCharacterEntry(nameHash)) {
        entry->drawn = 1;
    }
}

// Collects the marked containers under the lock and animates them after it, so marking from the
// drawing never waits for an animation. The marks are only read here;
// ClearTileDesignCharacterUsage takes them off.
void UpdateTileDesignCharacters(float seconds, const IScene* scene)
{
    if (IsClothMapShown()) {
        return;
    }
    STileCharacterState& state = TileCharacters();
    const int32_t type = GetGameContext().GetGameType();
    // Outside types 0 to 2 the distance doesn't count: with type 4 the levelled figures move even
    // when the scene's value is 0.
    const bool inGame = type >= 0 && type <= 2;
    const bool levelled =
        !inGame || scene == nullptr || scene->GetLODValue(TILE_CHARACTER_GAME_LEVEL) > TILE_CHARACTER_SHOWN_ABOVE;
    std::vector<SmartPtr<CLODContainer>> drawn;
    {
        std::lock_guard<std::mutex> hold(state.lock);
        if (levelled) {
            CollectDrawnTileCharacters(state.levelled, drawn);
        }
        CollectDrawnTileCharacters(state.everywhere, drawn);
    }
    AnimateTileCharacters(drawn, seconds);
}

void ClearTileDesignCharacterUsage()
{
    STileCharacterState& state = TileCharacters();
    std::lock_guard<std::mutex> hold(state.lock);
    for (TTileCharacterCache* cache : {&state.levelled, &state.everywhere}) {
        for (auto& [hash, entry] : *cache) {
            // Only the mark goes; the container stays cached for the next tile that asks.
            entry.drawn = 0;
        }
    }
}

uint64_t BeginTileDesignCharactersRelease()
{
    STileCharacterState& state = TileCharacters();
    std::lock_guard<std::mutex> hold(state.lock);
    // A next map starts its characters as the first one did.
    state.random.Seed(1);
    // Entries are numbered from 0, so the count is also the first number not yet given. With 5
    // made (0 to 4) the mark is 5, and the next map's first figure gets 5 and is not below it.
    return state.made;
}

// Can run later than the call that gave the mark, even while new figures are being added, because
// it goes by the entries' numbers and not by what the caches hold now.
void ReleaseTileDesignCharactersBefore(uint64_t mark)
{
    STileCharacterState& state = TileCharacters();
    std::vector<SmartPtr<CLODContainer>> released;
    {
        std::lock_guard<std::mutex> hold(state.lock);
        for (TTileCharacterCache* cache : {&state.levelled, &state.everywhere}) {
            for (auto entry = cache->begin(); entry != cache->end();) {
                if (entry->second.made < mark) {
                    // The reference moves to the list before the erase; otherwise erasing could
                    // drop the last one and destroy the container under the lock.
                    released.push_back(std::move(entry->second.node));
                    entry = cache->erase(entry);
                } else {
                    ++entry;
                }
            }
        }
    }
    // Let go of outside the lock: a character's release reaches its nodes.
    released.clear();
}

void ReleaseTileDesignCharacters()
{
    BeginTileDesignCharactersRelease();
    // The largest mark there is: every entry's number lies below it, so both caches end up empty.
    ReleaseTileDesignCharactersBefore(UINT64_MAX);
}

CLODContainer* FindTileDesignCharacter(uint32_t nameHash, bool levelled)
{
    STileCharacterState& state = TileCharacters();
    std::lock_guard<std::mutex> hold(state.lock);
    TTileCharacterCache& cache = levelled ? state.levelled : state.everywhere;
    const auto found = cache.find(nameHash);
    // No reference is added. A release after the lock has ended may drop the cache's own, so a
    // caller that keeps the pointer needs another hold on the container.
    return found != cache.end() ? found->second.node.Get() : nullptr;
}

size_t GetTileDesignCharacterCount(bool levelled)
{
    STileCharacterState& state = TileCharacters();
    std::lock_guard<std::mutex> hold(state.lock);
    return levelled ? state.levelled.size() : state.everywhere.size();
}

bool IsTileDesignCharacterMarked(uint32_t nameHash)
{
    std::lock_guard<std::mutex> hold(TileCharacters().lock);
    const STileCharacterEntry* entry = FindTileCharacterEntry(nameHash);
    return entry != nullptr && entry->drawn != 0;
}

// Looks in the cache under the lock, builds outside it when nothing is there, then takes the lock
// again to store the result. Each call makes a new instance node, even for a figure that is
// already cached. Null comes back for a missing object or model, an empty name, a switched-off
// figure or a failed build.
CSceneNode* CMergedTileDesignGraphic::GetOrCreateTileDesignCharacter(int32_t lodLevel, CTileDesignObject* object,
                                                                     const CPropModelType* model, IScene* scene,
                                                                     int32_t /*index*/)
{
    if (model == nullptr || object == nullptr || model->GetInternalName()[0] == '\0') {
        return nullptr;
    }
    const uint32_t hash = HashName(model->GetInternalName());
    STileCharacterState& state = TileCharacters();
    TTileCharacterCache& cache = lodLevel == -1 ? state.everywhere : state.levelled;
    SmartPtr<CLODContainer> node;
    {
        std::lock_guard<std::mutex> hold(state.lock);
        const auto found = cache.find(hash);
        if (found != cache.end()) {
            node = found->second.node;
        } else if (state.pedestriansDisabled && lodLevel != -1) {
            // The switch stops only the making: a levelled figure cached earlier has been found
            // above and is still handed out.
            return nullptr;
        }
    }
    if (!node) {
        // Made outside the lock: the drawing marks characters meanwhile.
        SmartPtr<CLODContainer> made;
        made.Attach(CreateTileDesignCharacter(lodLevel, object, model, scene));
        if (!made) {
            // Asked again by the next graphic that shows the character.
            return nullptr;
        }
        std::lock_guard<std::mutex> hold(state.lock);
        STileCharacterEntry& entry = cache[hash];
        // Looked at again because the lock was open during the build. If another request has
        // filled the entry, that figure stays and this one is dropped; made is declared before the
        // lock guard, so it is released after the lock ends.
        if (!entry.node) {
            entry.node = made;
            entry.made = state.made++;
        }
        node = entry.node;
    }
    CPedestrianInstanceSceneNode* instance = CreatePedestrianInstanceSceneNode(node.Get(), hash);
    if (instance == nullptr) {
        return nullptr;
    }
    m_CharacterInstances.emplace_back(instance);
    return instance;
}

// Builds the figure and its container but stores nothing in the caches; that is left to
// GetOrCreateTileDesignCharacter.
CLODContainer* CMergedTileDesignGraphic::CreateTileDesignCharacter(int32_t lodLevel, CTileDesignObject* /*object*/,
                                                                   const CPropModelType* model, IScene* scene)
{
    if (model == nullptr) {
        return nullptr;
    }
    // A separate copy of the graphic's colours, since MakePropModelColors needs the unchanged ones
    // for the links while it writes the result.
    float own[MATERIAL_ID_COUNT][4];
    for (int32_t id = 0; id < MATERIAL_ID_COUNT; ++id) {
        const float* colour = GetMaterialColor(id);
        std::copy(colour, colour + 4, own[id]);
    }
    float colours[MATERIAL_ID_COUNT][4];
    MakePropModelColors(*model, own, colours);
    // Outside the editor type, levels up to 7 all become 7: 3 and -1 give 7, while 9 stays 9. In
    // the editor type 3 stays 3, and -1 becomes 0.
    int32_t level = lodLevel;
    if (GetGameContext().GetGameType() != TILE_CHARACTER_EDITOR_GAME_TYPE && lodLevel <= TILE_CHARACTER_GAME_LEVEL) {
        level = TILE_CHARACTER_GAME_LEVEL;
    } else if (level == -1) {
        level = 0;
    }
    SmartPtr<CLODContainer> container;
    container.Attach(CreateLODContainer(scene, level));
    // No effect attachments go to the character factory: a prop model type
    // lists only the models on its bones (added below), no effects.
    SmartPtr<CCharacterGraphic> character;
    character.Attach(CreatePropCharacterModel(scene, model->GetModel().c_str(), model->GetSkeleton().c_str(), *model,
                                              nullptr, model->GetAnimationPath().c_str(), colours, GetMapKind()));
    if (!character) {
        return nullptr;
    }
    // A cached figure shows on every tile that asks for it: it keeps the
    // filter of the graphic that made it.
    character->SetTileMaskExclusion(m_MaskFilter);
    character->SetUseTileMask(1);
    char name[512];
    std::snprintf(name, sizeof(name), "TileDesignCharacter_%s_%s", GetName(), model->GetInternalName());
    character->SetName(name);
    character->ActivateAnimation(0, 0, 0.0f, true);
    int32_t startSeconds = 0;
    {
        std::lock_guard<std::mutex> hold(TileCharacters().lock);
        // The remainder gives 0 to 9 whole seconds: a draw of 47 starts the figure 7 seconds in.
        // The lock covers the shared stream and ends before the update below.
        startSeconds = int32_t(TileCharacters().random.Next() % TILE_CHARACTER_START_SECONDS);
    }
    // Comes after ActivateAnimation, so that the chosen animation is the one moved forward.
    character->Update(float(startSeconds));
    AttachPropModelAttachments(character.Get(), *model, scene, nullptr, colours, GetMapKind(), character.Get());
    if (!container) {
        return nullptr;
    }
    std::snprintf(name, sizeof(name), "LODContainer_for_%s", character->GetName());
    container->SetName(name);
    // Done after the attachments are hung, as they mark the bounds dirty, and before the container
    // takes the figure.
    character->RecalculateBoundingBox();
    container->AddChild(character.Get());
    // Detach passes the container's reference to the caller; a plain return of the pointer would
    // let the smart pointer release it here.
    return container.Detach();
}
