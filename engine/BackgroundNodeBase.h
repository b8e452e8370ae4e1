#pragma once

#include "engine/IBackground.h"
#include "engine/IColoredNode.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/SceneNode.h"

#include <cstdint>
#include <mutex>
#include <string>

class CTextureWrapper;

// What the plain and the tiled background share: a scene node answering
// IBackground (';') and IColoredNode ('=') besides the node's own ids, one
// texture found by name in the global resource manager, one tint colour and
// the rectangle. The counting of all three interfaces is the scene node's.
//
// Threads: set on the game thread, drawn on the graphics thread (the
// geometry reaches it only as copies in upload tasks). The local matrix is
// the one part both touch at once: a view moves its backdrops after its
// camera on the game thread while the graphics thread draws them, so it is
// guarded by m_MatrixLock, and the graphics thread reads a copy of its own
// (m_DrawnMatrix, which only it touches).
class CBackgroundNodeBase : public CSceneNode, public IBackground, public IColoredNode
{
public:
    CBackgroundNodeBase();
    // Releases the texture.
    ~CBackgroundNodeBase() override;

    // ';' and '=' give those interfaces, the rest as the scene node; each
    // with a reference added.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    HRESULT GetRect(GFXRect* out) override;

    // Under m_MatrixLock. Without out, the graphics thread gets its own
    // copy (valid until its next call on this node), any other thread the
    // node's matrix, which only the game thread changes.
    const GFXMatrix* GetLocalMatrix(GFXMatrix* out) const override;
    void SetLocalMatrix(const GFXMatrix* matrix) override;
    // The guarded local matrix times the ancestors'.
    GFXMatrix* GetWorldMatrix(GFXMatrix* out) const override;

    // One colour: index 0.
    const GFXColorValue* GetColor(int32_t index, GFXColorValue* out) override;
    int32_t GetColorCount() override { return 1; }

    // Borrowed; null until Set found the texture.
    CTextureWrapper* GetTexture() const { return m_Texture; }
    // A texture the caller already has, in place of one found by name
    // (referenced; its name is kept). Null is ignored.
    void UseTexture(CTextureWrapper* texture);
    const std::string& GetTextureName() const { return m_TextureName; }

protected:
    // With a name: it is kept and the texture asked for again (created,
    // deferred; warn logs a file missing on disk). False when the manager
    // does not know the name; true, changing nothing, for a null or empty
    // name.
    bool LoadTexture(const char* textureName, bool warn);
    // The texture has its object: it can be drawn.
    bool IsTextureLoaded() const;

    CTextureWrapper* m_Texture = nullptr;   // one reference
    std::string m_TextureName;
    GFXColorValue m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    GFXRect m_Rect;

private:
    mutable std::mutex m_MatrixLock;
    mutable GFXMatrix m_DrawnMatrix;   // graphics thread only
};
