/*
 * Creates the graphic of a tile design and finds it again by key. The key is made of the scene's
 * root node, the full set of colours and the four light colours; the ground texture is not part of
 * it. CreateTileDesignGraphic refuses a key already in use, then configures and initialises a new
 * graphic, and registers it only after that has succeeded, so a lookup never returns a half-built
 * one. The path graphics used while a design graphic is built are also allocated here.
 */
#include "game/SceneNodes/TileDesignGraphic.h"

#include "engine/Core/DebugLog.h"
#include "engine/IScene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Defs/DefValueTypes.h"
#include "game/TileDesigns/TileDesign.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace
{
// The caller's first count colours (at most 18), white in the rest: what
// the graphic's SetColors makes of them before the design's overrides.
void MakeCallerColors(const SDefColor* colours, int32_t count, SDefColor out[TILE_DESIGN_GRAPHIC_COLOR_COUNT])
{
    // A null array counts as no colours, 25 is cut to 18 and -3 becomes 0. Filling up with white
    // means that three colours give the same key as those three followed by fifteen whites.
    count = colours != nullptr ? std::clamp(count, 0, TILE_DESIGN_GRAPHIC_COLOR_COUNT) : 0;
    for (int32_t slot = 0; slot < TILE_DESIGN_GRAPHIC_COLOR_COUNT; ++slot) {
        out[slot] = slot < count ? colours[slot] : SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
    }
}
} // namespace

// Initialize, the lookup and the registration all take the scene part of the key from here, so
// they have to agree. No scene gives a null key.
const CSceneNode* GetTileDesignGraphicKeyScene(IScene* scene)
{
    return scene != nullptr ? scene->GetRoot() : nullptr;
}

// Returns null without a design. The texture is ignored, so requests that differ only in it find
// the same graphic. Both this lookup and the registration pass null in its place and must continue
// to match.
CSceneNode* FindTileDesignGraphic(IScene* scene, CTileDesign* design, const SDefColor* colours, int32_t count,
                                  CTextureWrapper* /*texture*/, const STileDesignLighting& lighting)
{
    if (design == nullptr) {
        return nullptr;
    }
    SDefColor keyColours[TILE_DESIGN_GRAPHIC_COLOR_COUNT];
    MakeCallerColors(colours, count, keyColours);
    return design->GetGraphic(GetTileDesignGraphicKeyScene(scene), keyColours, TILE_DESIGN_GRAPHIC_COLOR_COUNT,
                              nullptr, lighting);
}

// Reports only a status; on success the graphic is reached through the design with
// FindTileDesignGraphic. A second call with the same key fails with E_FAIL and leaves the first
// graphic as it is.
HRESULT CreateTileDesignGraphic(IScene* scene, CTileDesign* design, const SDefColor* colours, int32_t count,
                                CTextureWrapper* texture, const SDefColor& ambient, const SDefColor& diffuse,
                                const SDefColor& rim0, const SDefColor& rim1)
{
    if (scene == nullptr || design == nullptr) {
        EchoDebugMessage("WARNING: CreateTileDesignGraphic - invalid parameters");
        return E_FAIL;
    }
    const STileDesignLighting lighting{ambient, diffuse, rim0, rim1};
    SmartPtr<CSceneNode> existing;
    existing.Attach(FindTileDesignGraphic(scene, design, colours, count, texture, lighting));
    if (existing) {
        EchoDebugMessage("WARNING: CreateTileDesignGraphic - design already has a graphic");
        return E_FAIL;
    }
    SmartPtr<CTileDesignGraphic> graphic(new (std::nothrow) CTileDesignGraphic());
    if (!graphic) {
        EchoDebugMessage("WARNING: CreateTileDesignGraphic - out of memory");
        return E_OUTOFMEMORY;
    }
    SDefColor own[TILE_DESIGN_GRAPHIC_COLOR_COUNT];
    MakeCallerColors(colours, count, own);
    float rgba[TILE_DESIGN_GRAPHIC_COLOR_COUNT][4];
    // SetColors takes plain floats, so the colours are laid out as consecutive rows of r, g, b, a.
    for (int32_t slot = 0; slot < TILE_DESIGN_GRAPHIC_COLOR_COUNT; ++slot) {
        rgba[slot][0] = own[slot].r;
        rgba[slot][1] = own[slot].g;
        rgba[slot][2] = own[slot].b;
        rgba[slot][3] = own[slot].a;
    }
    const float lights[4][4] = {{ambient.r, ambient.g, ambient.b, ambient.a},
                                {diffuse.r, diffuse.g, diffuse.b, diffuse.a},
                                {rim0.r, rim0.g, rim0.b, rim0.a},
                                {rim1.r, rim1.g, rim1.b, rim1.a}};
    // These setters have to run before Initialize, which creates the object nodes from the design,
    // colours, texture and lights held at that moment.
    graphic->SetTileDesign(design);
    graphic->SetColors(&rgba[0][0], TILE_DESIGN_GRAPHIC_COLOR_COUNT);
    graphic->SetGroundTexture(texture);
    graphic->SetLightColors(lights[0], lights[1]);
    graphic->SetRimLightColors(lights[2], lights[3]);
    if (FAILED(graphic->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateTileDesignGraphic - failed to intiialize");
        // Whatever Initialize built goes with the graphic.
        graphic->Shutdown();
        return E_FAIL;
    }
    // Keyed by the graphic's own colours (the design's overrides applied):
    // the same key FindTileDesignGraphic makes from the caller's.
    SDefColor keyColours[TILE_DESIGN_GRAPHIC_COLOR_COUNT];
    for (int32_t slot = 0; slot < TILE_DESIGN_GRAPHIC_COLOR_COUNT; ++slot) {
        const float* colour = graphic->GetColor(slot);
        keyColours[slot] = SDefColor{colour[0], colour[1], colour[2], colour[3]};
    }
    // The light colours are the same values the lookup above was made with, so a later search with
    // the same lights can match.
    design->RegisterGraphic(graphic.Get(), GetTileDesignGraphicKeyScene(scene), keyColours,
                            TILE_DESIGN_GRAPHIC_COLOR_COUNT, nullptr, lighting);
    RegisterSceneNode(graphic.Get());
    char name[512];
    // A long internal name is cut so that the result fits in 511 characters and the terminator.
    std::snprintf(name, sizeof(name), "TileDesignGraphic_%s", design->GetInternalName());
    graphic->SetName(name);
    return S_OK;
}

// Returns null for a missing scene or path and when memory runs out. Otherwise the caller receives
// a reference of its own and has to release it, as BuildPathGraphics does by attaching it to a
// smart pointer.
CTileDesignPathGraphic* CreateTileDesignPathGraphic(IScene* scene, CTileDesignPath* path)
{
    if (scene == nullptr || path == nullptr) {
        return nullptr;
    }
    auto* graphic = new (std::nothrow) CTileDesignPathGraphic();
    if (graphic == nullptr) {
        EchoDebugMessage("Failed to allocate memory for a tile design path graphic.");
        return nullptr;
    }
    graphic->AddRef();
    graphic->Initialize(scene);
    return graphic;
}
