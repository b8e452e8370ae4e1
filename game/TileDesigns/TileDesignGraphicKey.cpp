/*
 * Builds the text key under which a tile design's graphic is cached. Colours are packed to 32 bits
 * and appended to the definition's name, then the scene's address and the four lights follow, so a
 * change in one of these parts asks for another graphic.
 */
#include "game/TileDesigns/TileDesignGraphicKey.h"

#include "engine/Data/DataDefObject.h"
#include "game/Shell/WorldLighting.h"

#include <cstdio>

STileDesignLighting GetDefaultTileDesignLighting()
{
    STileDesignLighting lighting;
    GetDefaultWorldLightAmbient(lighting.ambient);
    GetDefaultWorldLightDiffuse(lighting.diffuse);
    lighting.rim0 = GetDefaultWorldRimLightColor0();
    lighting.rim1 = GetDefaultWorldRimLightColor1();
    return lighting;
}

uint32_t PackTileDesignKeyChannel(float value)
{
    if (value >= 1.0f) {
        return 255u;
    }
    // Written so that NaN falls here too.
    if (!(value > 0.0f)) {
        return 0u;
    }
    return uint32_t(value * 255.0f + 0.5f);
}

uint32_t PackTileDesignKeyColor(const SDefColor& colour)
{
    return PackTileDesignKeyChannel(colour.a) << 24 | PackTileDesignKeyChannel(colour.r) << 16 |
           PackTileDesignKeyChannel(colour.g) << 8 | PackTileDesignKeyChannel(colour.b);
}

std::string MakeTileDesignGraphicKey(const CDataDefObject* keyDefinition, const SDefColor* colours, int32_t count,
                                     const CSceneNode* scene, const STileDesignLighting& lighting)
{
    std::string key = keyDefinition != nullptr ? keyDefinition->GetInternalName() : "";
    char text[512];
    // A null colours pointer skips the loop whatever count says. Opaque white packs to 0xFFFFFFFF
    // and prints "-1", opaque red to 0xFFFF0000 and prints "-65536".
    for (int32_t i = 0; colours != nullptr && i < count; ++i) {
        // Signed on purpose: an opaque colour prints negative, as the keys
        // stored in older images do.
        std::snprintf(text, sizeof(text), "%ld", long(int32_t(PackTileDesignKeyColor(colours[i]))));
        key += text;
    }
    const SDefColor* lights[4] = {&lighting.ambient, &lighting.diffuse, &lighting.rim0, &lighting.rim1};
    std::snprintf(text, sizeof(text), "_%p", static_cast<const void*>(scene));
    key += text;
    // Lights keep six decimals instead of being packed: ambient reds 0.501 and 0.502 would both
    // pack to 128, yet here they give different keys.
    for (const SDefColor* light : lights) {
        std::snprintf(text, sizeof(text), "_%f%f%f%f", double(light->r), double(light->g), double(light->b),
                      double(light->a));
        key += text;
    }
    return key;
}
