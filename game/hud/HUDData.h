#pragma once

class CTextureWrapper;

// One badge of the HUD store: the texture its render task draws into. The
// record holds one reference; deleting the record drops it, while the HUD
// quads that draw the texture keep their own.
//
// Threads: main thread (the store's maps are only changed there).
class CHUDData
{
public:
    CHUDData() = default;
    virtual ~CHUDData();
    CHUDData(const CHUDData&) = delete;
    CHUDData& operator=(const CHUDData&) = delete;

    // Releases the held texture and keeps the new one (null clears it).
    void SetTexture(CTextureWrapper* texture);
    // With a reference for the caller; null without a texture.
    CTextureWrapper* GetTexture() const;
    bool HasTexture() const { return m_Texture != nullptr; }

private:
    CTextureWrapper* m_Texture = nullptr;   // one reference
};
