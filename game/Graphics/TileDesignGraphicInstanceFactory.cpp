/*
 * Builds one placed copy of a tile design's graphic over a base graphic that matching requests can
 * share. The base is looked up in the scene by design, colours, texture and lighting, and is
 * created only when that lookup finds nothing. The new instance is then registered, given its
 * height map kind, design, decals and base graphic, and initialized last, once those settings are
 * in place. Null comes back for a null scene or design, a failed base creation or a failed
 * allocation.
 */
#include "game/Graphics/TileDesignGraphicInstance.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/IScene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Defs/DefValueTypes.h"
#include "game/SceneNodes/TileDesignGraphic.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignGraphicKey.h"

#include <algorithm>
#include <new>

namespace
{
constexpr int32_t FACTORY_SHADOWS_OPTION = 13;
// The shadow lies a little above the design's ground decal.
constexpr float SHADOW_DECAL_RAISE = 0.25f;

// A missing option table counts as the option being on, so shadow decals do not depend on the
// table existing.
bool FactoryShadowsOptionOn()
{
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    return options == nullptr || options->GetBoolOption(FACTORY_SHADOWS_OPTION) != 0;
}
} // namespace

CTileDesignGraphicInstance* CreateTileDesignGraphicInstance(IScene* scene, CTileDesign* design,
                                                            const SDefColor* colours, int32_t colourCount,
                                                            CTextureWrapper* texture, int32_t heightMapKind,
                                                            const SDefColor& ambient, const SDefColor& diffuse,
                                                            const SDefColor& rim0, const SDefColor& rim1,
                                                            int32_t decals, int32_t pedestrians, float decalHeight)
{
    if (scene == nullptr || design == nullptr) {
        return nullptr;
    }
    // A count of -1 becomes 0 and one above the slot count is cut to it, so the white array below,
    // which has exactly that many entries, is long enough for it.
    const int32_t count = std::clamp(colourCount, 0, CTileDesign::COLOR_SLOT_COUNT);
    SDefColor white[CTileDesign::COLOR_SLOT_COUNT];
    for (SDefColor& colour : white) {
        colour = SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
    }
    const SDefColor* used = colours != nullptr ? colours : white;
    const STileDesignLighting lighting{ambient, diffuse, rim0, rim1};

    SmartPtr<CSceneNode> baseGraphic;
    baseGraphic.Attach(FindTileDesignGraphic(scene, design, used, count, texture, lighting));
    if (!baseGraphic) {
        const HRESULT made = CreateTileDesignGraphic(scene, design, used, count, texture, ambient, diffuse, rim0, rim1);
        if (FAILED(made)) {
            EchoDebugMessage("WARNING: Failed to create base tile design graphic");
            return nullptr;
        }
        // Creation reports only a result code, so the new graphic is fetched by repeating the
        // lookup. Both calls must describe the same design, colours, texture and lighting, or the
        // lookup would miss what was just made.
        baseGraphic.Attach(FindTileDesignGraphic(scene, design, used, count, texture, lighting));
    }

    CTileDesignGraphicInstance* instance = new (std::nothrow) CTileDesignGraphicInstance();
    if (instance == nullptr) {
        EchoDebugMessage("Failed to allocate memory for the instance graphic.");
        return nullptr;
    }
    instance->AddRef();
    // Registered before its set-up: a failure further on leaves it to be
    // collected with the other nodes.
    RegisterSceneNode(instance);
    instance->SetHeightMapKind(heightMapKind);
    instance->SetTileDesign(design);
    const bool wantDecals = decals != 0;
    instance->EnableDesignDecal(wantDecals && !design->GetDecalName().empty() ? 1 : 0, decalHeight);
    // The shadow needs the option as well as a shadow name in the design; with a decalHeight of
    // 1.0 it lies at 1.25.
    instance->EnableShadowDecal(
        wantDecals && FactoryShadowsOptionOn() && !design->GetLowResShadow().empty() ? 1 : 0,
        decalHeight + SHADOW_DECAL_RAISE);
    instance->SetBaseGraphic(baseGraphic.Get());
    instance->EnablePedestrians(pedestrians != 0);
    instance->Initialize(scene);
    return instance;
}
