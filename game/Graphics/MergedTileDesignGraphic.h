#pragma once

#include "engine/SceneNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTileDesign;
struct SDefColor;

// The interface id a merged tile design graphic answers (the game's draw
// nodes file it with the tile designs).
constexpr uint32_t IID_MERGED_TILE_DESIGN_GRAPHIC = 31;

// One tile design drawn as a single scene node: every object of the design
// with its model at its placement in the design, all in one effect and one
// colour table. The shadow decal draws a design this way in black; the map
// views will draw merged designs the same way.
//
// The models and the effect are loaded on the drawing thread the first time
// the node draws (a draw task or the graphics thread's frame), so the node
// can be made on any thread. A model that cannot be loaded is left out with
// one "WARNING: " line; the rest of the design still draws.
//
// Threads: made and placed by the thread that owns its scene; drawn on the
// graphics thread. The design is read only while the node is made.
class CMergedTileDesignGraphic : public CSceneNode
{
public:
    // colours: count material colours (at most 18 are kept; missing slots
    // are opaque white); colour: the one colour every model is drawn in when
    // the effect has a DIFFUSE parameter. The design's object placements are
    // copied here; the design itself is not kept.
    CMergedTileDesignGraphic(const char* effectFileName, CTileDesign* design, const SDefColor* colours,
                             int32_t count, int32_t detail, const float colour[4]);
    ~CMergedTileDesignGraphic() override;

    // Id 31 gives this node, as 'G' and ':' do.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    // Loads what is not loaded yet, then draws every part and the children.
    HRESULT Render(IRenderContext* context) override;
    void ReleaseResources() override;

    // The design's objects that have a model, in the design's order.
    size_t GetPartCount() const;
    // Parts whose model is loaded; 0 before the first draw.
    size_t GetLoadedPartCount() const;
    const std::string& GetEffectFileName() const { return m_EffectFileName; }
    int32_t GetDetail() const { return m_Detail; }
    const float* GetMaterialColour(int32_t slot) const;

private:
    struct SPart;
    struct SDrawState;

    void LoadOnce();

    std::string m_EffectFileName;
    int32_t m_Detail;
    float m_Colour[4];
    float m_Materials[18][4];
    std::vector<std::unique_ptr<SPart>> m_Parts;
    std::unique_ptr<SDrawState> m_Draw;
    bool m_Loaded = false;   // graphics thread
};

// The scene-graphic factory's merged tile design graphic: a new node with
// one reference for the caller; null for a null design.
CMergedTileDesignGraphic* CreateMergedTileDesignGraphic(const char* effectFileName, CTileDesign* design,
                                                        const SDefColor* colours, int32_t count, int32_t detail,
                                                        const float colour[4]);
