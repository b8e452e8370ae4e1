#pragma once

#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/SceneNode.h"
#include "engine/TextureTileStrip.h"

#include <cstdint>
#include <string>
#include <vector>

class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CTextureStateData;
class CTextureWrapper;
class CVertexBufferWrapper;
class IGFXLine;

// The scene nodes drawcheck draws. Each counts the live registry's
// invalidate and restore calls, and draws only what its device objects,
// made by draw tasks, already hold: a frame before they are made simply
// goes without it. Render runs on the graphics thread.

// Over every drawcheck node since the start.
uint32_t GetInvalidatedNodeCount();
uint32_t GetRestoredNodeCount();

class CDrawCheckNode : public CSceneNode
{
public:
    HRESULT Invalidate() override;
    HRESULT Restore() override;
};

// The camera (view and projection on the device and the render-state
// manager) and the 3D states of what it holds.
class CViewNode : public CDrawCheckNode
{
public:
    CViewNode(const GFXMatrix& view, const GFXMatrix& projection) : m_View(view), m_Projection(projection) {}
    HRESULT Render(IRenderContext* context) override;

private:
    GFXMatrix m_View;
    GFXMatrix m_Projection;
};

// A unit cube of coloured vertices with its debug box.
class CBoxNode : public CDrawCheckNode
{
public:
    // Both get one reference.
    CBoxNode(CVertexBufferWrapper* vertices, CInputLayoutWrapper* layout);
    ~CBoxNode() override;
    HRESULT Render(IRenderContext* context) override;

private:
    CVertexBufferWrapper* m_Vertices;   // one reference
    CInputLayoutWrapper* m_Layout;      // one reference
};

// The states of screen-space drawing for everything below it: no depth, no
// lighting, blended.
class CScreenGroupNode : public CDrawCheckNode
{
public:
    HRESULT Render(IRenderContext* context) override;
};

// Where a tiled image's texture comes from.
struct STileSource
{
    std::string file;         // an indexed image file; empty for a pack entry
    std::string packPath;     // the texture pack (ZIP) of a pack entry or atlas image
    std::string entry;        // the pack entry
    std::string atlasImage;   // an image of the pack's atlas; empty for none
};

// An image cut into texture tiles (CTextureStateData) and drawn through the
// screen-space effect. The tiles are computed once the texture has loaded
// (their sizes come from it); a pack's texture or atlas image is looked up
// once the pack has loaded. A rectangle whose right edge is not beyond its
// left takes the image's own size (1:1). An image that never loads leaves its place empty.
class CTileImageNode : public CDrawCheckNode
{
public:
    // mask: one reference, or null.
    CTileImageNode(const STileSource& source, const GFXRect& rect, const GFXRect& borders, uint32_t flags,
                   float angle, const STileColor& colour, CTextureWrapper* mask);
    ~CTileImageNode() override;
    HRESULT Render(IRenderContext* context) override;

    // Borrowed; null until the texture is known (a pack entry before its
    // pack has loaded).
    CTextureWrapper* GetTexture() const;

private:
    // False while the pack has not loaded.
    bool ResolvePackSource();
    void BuildTiles();
    // Atlas images keep their strip in the painter buffer only: it is copied
    // into buffers of the node's own.
    void UploadAtlasStrip();

    STileSource m_Source;
    GFXRect m_Rect;
    GFXRect m_Borders;
    uint32_t m_Flags;
    float m_Angle;
    CTextureStateData* m_State;                   // one reference
    CTextureWrapper* m_Mask;                      // one reference, or null
    CVertexBufferWrapper* m_Vertices = nullptr;   // one reference
    CIndexBufferWrapper* m_Indices = nullptr;     // one reference
    uint32_t m_Primitives = 0;
    bool m_Resolved = false;                      // the texture and atlas image are set
};

// A wide polyline through the line object of the resource cache, made by a
// draw task.
class CLineNode : public CDrawCheckNode
{
public:
    // Queues the line's creation.
    CLineNode(const char* lineName, float width, std::vector<GFXVector2> points, uint32_t colour);
    ~CLineNode() override;
    HRESULT Render(IRenderContext* context) override;

private:
    IGFXLine* m_Line = nullptr;   // one reference, written by the creation task on the graphics thread
    std::vector<GFXVector2> m_Points;
    uint32_t m_Colour;
};
