#pragma once

#include "game/Objects/SelectableObject.h"

#include <cstdint>
#include <string>

// A mountain (kind 4) with a footprint of width x height tiles, drawn on
// the cloth map as one icon picked by its width and by its tile's
// environment. A range made of several mountains draws once: the others
// name the mountain that carries the icon as their parent.
//
// No saved record of its own: the world rebuilds mountains from the
// terrain (CWorld::RebuildMountains).
//
// References: one on the parent. Threads: the game thread; the graphic
// operations warn on another thread.
class CMountain : public CSelectableObject
{
public:
    CMountain();
    // Releases the parent.
    ~CMountain() override;

    // A kept-alive mountain being destroyed lets its parent go first.
    void SetDestroyed(bool destroyed, bool removeSight) override;
    // Outside loading a saved game the flag is the answer of UpdateHidden;
    // while loading it is cleared once the graphics are built. A parent is
    // shown with a mountain that ends up shown.
    void SetHidden(bool hidden) override;
    // Hidden unless a tile of the footprint (the parent's when there is
    // one) is explored by the local player; always hidden off the map.
    bool UpdateHidden() override;

    void UpdateGraphicLook() override;
    void RemoveGraphic() override;
    // Takes the icon away; the next show builds it again.
    void HideGraphic() override;
    void ShowGraphic() override;
    void ShowSelectionLook() override;
    // The icon when not built yet, without a parent, not destroyed and not
    // hidden from the local player; then the base build unless hidden.
    void BuildGraphic(CDrawContext* drawContext) override;

    // Both stored; a rebuild requested.
    void SetSize(int32_t width, int32_t height);
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    // The old parent released, the new one held; a rebuild requested.
    void SetParentMountain(CMountain* parent);
    // With a reference for the caller, or null.
    CMountain* GetParentMountain() const;
    // Borrowed.
    CMountain* PeekParentMountain() const { return m_Parent; }
    const std::string& GetIconName() const { return m_IconName; }

    // The cloth-map texture of a mountain of that width on a tile of that
    // environment code (1 dead, 2 grassland, others barren); the variant
    // (1..4) follows the tile.
    static std::string GetIconTexture(int32_t width, int32_t environment, int32_t tileX, int32_t tileY);
    // The icon's offset in tiles: 0 for width 1, half a tile for width 2,
    // one tile for wider mountains.
    static float GetIconOffsetTiles(int32_t width);

private:
    void MakeIcon();

    int32_t m_Width = -1;
    int32_t m_Height = -1;
    CMountain* m_Parent = nullptr;   // one reference
    std::string m_IconName;
};

// Installs the mountain constructor in the game object factories.
void RegisterMountainFactory();
