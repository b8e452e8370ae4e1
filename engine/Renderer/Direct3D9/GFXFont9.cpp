/*
 * Lays out text, rasterises its glyphs on first use into shared atlas textures and draws them as
 * sprite quads. DrawText hands the string to LayoutText, which asks AdvanceOf for widths;
 * FindGlyph then looks up or renders each placed glyph, and PlaceInPage finds it room on a page.
 * The face, the caches, the pages and the font's own sprite are shared state: public methods that
 * use them take m_Lock, and the private helpers count on it being held. CreateGFXFont must open
 * the face before the font is handed out.
 */
#include "engine/Renderer/Direct3D9/GFXFont9.h"

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/GFXSprite9.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXFont.h"
#include "engine/Renderer/IGFXSprite.h"
#include "platform/font/FontFace.h"
#include "platform/font/FontRegistry.h"
#include "platform/font/TextLayout.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/gfx/IGfxResources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace
{
// Atlas pages: glyphs are packed on shelves, a new page once one is full.
constexpr uint32_t ATLAS_PAGE_SIZE = 512;
// A pixel of room around each glyph, so sampling never bleeds a neighbour in.
constexpr int32_t ATLAS_GLYPH_GAP = 1;
// Requested weights from here up count as bold: 700 does, 500 does not.
constexpr uint32_t FONT_BOLD_WEIGHT = 600;

// A glyph with an empty bitmap is recorded too, with page -1, so it is not rendered again at each
// use.
struct SFontGlyph
{
    int32_t page = -1;        // -1: no pixels
    GFXRect box;              // texels of the page
    int32_t left = 0;         // from the pen to the box, pixels
    int32_t top = 0;          // from the line's top to the box
};

// shelfX and shelfY are where the next glyph goes. shelfHeight is the tallest glyph of the current
// shelf with its gap, and so the step down to the next shelf.
struct SAtlasPage
{
    platform::IGfxTexture* texture = nullptr;   // one reference
    int32_t shelfX = 0;
    int32_t shelfY = 0;
    int32_t shelfHeight = 0;
    // While a preload holds the page locked: its texels and pitch.
    uint8_t* heldBits = nullptr;
    int32_t heldPitch = 0;
};

class CGFXFont9 final : public CCoreUnknownImpl<IGFXFont>
{
public:
    CGFXFont9(platform::IGfxDevice* device, const GFXFontDesc& desc) : m_Device(device), m_Desc(desc)
    {
        m_Device->AddRef();
    }
    ~CGFXFont9() override
    {
        // No null check is needed: PlaceInPage adds a page only once its texture exists.
        for (SAtlasPage& page : m_Pages) {
            page.texture->Release();
        }
        if (m_Sprite != nullptr) {
            m_Sprite->Release();
        }
        m_Device->Release();
    }

    HRESULT Open();

    bool QueryInterface(uint32_t /*interfaceId*/, void** out) override
    {
        if (out != nullptr) {
            *out = nullptr;
        }
        return false;
    }

    int32_t DrawText(IGFXSprite* sprite, const char* text, int32_t count, GFXRect* rect, uint32_t format,
                     uint32_t colour) override;
    HRESULT GetDesc(GFXFontDesc* desc) const override
    {
        if (desc == nullptr) {
            return E_INVALIDARG;
        }
        *desc = m_Desc;
        return S_OK;
    }
    HRESULT PreloadCharacters(uint32_t first, uint32_t last) override;
    HRESULT GetGlyphData(uint32_t codePoint, platform::IGfxTexture** texture, GFXRect* blackBox) override;
    // Only the font's own sprite is told of loss and reset. Until DrawText has first needed that
    // sprite there is nothing to do, and the answer is S_OK.
    HRESULT OnLostDevice() override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Sprite != nullptr ? m_Sprite->OnLostDevice() : S_OK;
    }
    HRESULT OnResetDevice() override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Sprite != nullptr ? m_Sprite->OnResetDevice() : S_OK;
    }

private:
    int32_t AdvanceOf(uint32_t codePoint);
    // The glyph, rasterised into a page on first use; null when it cannot be.
    const SFontGlyph* FindGlyph(uint32_t codePoint);
    // The pages a preload held locked unlocked, each sent to the device once.
    void ReleaseHeldPages();
    bool PlaceInPage(int32_t width, int32_t height, int32_t& page, int32_t& x, int32_t& y);

    platform::IGfxDevice* m_Device;   // one reference
    GFXFontDesc m_Desc;
    // The face is FreeType's and serves one caller at a time: measuring on
    // the main thread and drawing on the graphics thread take it in turn.
    std::mutex m_Lock;
    platform::CFontFace m_Face;
    int32_t m_Widths[256] = {};
    // Separate flags, so that a width of 0 is remembered like any other.
    bool m_WidthKnown[256] = {};
    std::map<uint32_t, int32_t> m_Advances;      // code points from 256
    // A map keeps its entries in place as it grows, so the pointers FindGlyph returns stay good.
    // Glyphs name their page by index because m_Pages, a vector, may move its elements.
    std::map<uint32_t, SFontGlyph> m_Glyphs;
    std::vector<SAtlasPage> m_Pages;
    IGFXSprite* m_Sprite = nullptr;              // for text drawn without one; one reference
    // A preload runs: a page stays locked from its first new glyph to the
    // preload's end, as each unlock sends the whole page to the device.
    bool m_HoldPages = false;
    platform::STextLayout m_Layout;
};

HRESULT CGFXFont9::Open()
{
    const std::string path = platform::FindFontFile(m_Desc.FaceName, m_Desc.Weight, m_Desc.Italic);
    if (path.empty()) {
        return E_FAIL;
    }
    bool fileBold = false;
    bool fileItalic = false;
    platform::GetFontResourceStyle(path, fileBold, fileItalic);
    const bool bold = m_Desc.Weight >= FONT_BOLD_WEIGHT;
    std::string why;
    // Bold or italic is made up only where the file's own style lacks it: weight 700 passes true
    // for a regular file, but false for a bold one, whose strokes would otherwise be thickened
    // twice.
    if (!m_Face.Open(path, m_Desc.Height, bold && !fileBold, m_Desc.Italic && !fileItalic, m_Desc.Quality != 0,
                     why)) {
        return E_FAIL;
    }
    return S_OK;
}

// Runs inside LayoutText while DrawText holds m_Lock. It must not take the lock itself, as a
// std::mutex cannot be locked twice by one thread.
int32_t CGFXFont9::AdvanceOf(uint32_t codePoint)
{
    if (codePoint < 256) {
        if (!m_WidthKnown[codePoint]) {
            m_Widths[codePoint] = m_Face.GetAdvance(codePoint);
            m_WidthKnown[codePoint] = true;
        }
        return m_Widths[codePoint];
    }
    const auto found = m_Advances.find(codePoint);
    if (found != m_Advances.end()) {
        return found->second;
    }
    const int32_t advance = m_Face.GetAdvance(codePoint);
    m_Advances[codePoint] = advance;
    return advance;
}

// Reserves room for a glyph and gives its page and top-left texel. Only the last page is tried;
// space left on earlier pages is not used again. False means the glyph is too large or a new page
// could not be made.
bool CGFXFont9::PlaceInPage(int32_t width, int32_t height, int32_t& page, int32_t& x, int32_t& y)
{
    const int32_t size = int32_t(ATLAS_PAGE_SIZE);
    // With the gap counted, the largest glyph that fits is 511 texels on a side.
    if (width + ATLAS_GLYPH_GAP > size || height + ATLAS_GLYPH_GAP > size) {
        return false;
    }
    if (!m_Pages.empty()) {
        SAtlasPage& last = m_Pages.back();
        // A glyph 20 wide at shelfX 490 ends at 511 with its gap and stays on the shelf; at 492 it
        // would reach 513, so a new shelf starts below.
        if (last.shelfX + width + ATLAS_GLYPH_GAP > size) {
            last.shelfY += last.shelfHeight;
            last.shelfX = 0;
            last.shelfHeight = 0;
        }
        if (last.shelfY + height + ATLAS_GLYPH_GAP <= size) {
            page = int32_t(m_Pages.size()) - 1;
            x = last.shelfX;
            y = last.shelfY;
            last.shelfX += width + ATLAS_GLYPH_GAP;
            // The current shelf may still grow taller, since nothing has been placed beneath it
            // yet.
            last.shelfHeight = std::max(last.shelfHeight, height + ATLAS_GLYPH_GAP);
            return true;
        }
    }
    // Managed: the atlas keeps its glyphs through a device reset.
    SAtlasPage fresh;
    if (FAILED(m_Device->CreateTexture(ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE, 1, 0, platform::D3DFMT_A8R8G8B8,
                                       platform::D3DPOOL_MANAGED, &fresh.texture)) ||
        fresh.texture == nullptr) {
        return false;
    }
    platform::D3DLOCKED_RECT locked;
    if (SUCCEEDED(fresh.texture->LockRect(0, &locked, nullptr, 0))) {
        // Cleared row by row because the pitch may be larger than the 2048 bytes of texels in a
        // row. Zero texels are transparent, so the gaps between glyphs add no colour.
        for (uint32_t row = 0; row < ATLAS_PAGE_SIZE; ++row) {
            std::memset(static_cast<uint8_t*>(locked.pBits) + ptrdiff_t(row) * locked.Pitch, 0,
                        ATLAS_PAGE_SIZE * 4);
        }
        fresh.texture->UnlockRect(0);
    }
    fresh.shelfX = width + ATLAS_GLYPH_GAP;
    fresh.shelfHeight = height + ATLAS_GLYPH_GAP;
    m_Pages.push_back(fresh);
    page = int32_t(m_Pages.size()) - 1;
    x = 0;
    y = 0;
    return true;
}

// The caller holds m_Lock. Failures are not recorded, so a glyph that could not be rendered,
// placed or locked is tried again at the next request.
const SFontGlyph* CGFXFont9::FindGlyph(uint32_t codePoint)
{
    const auto found = m_Glyphs.find(codePoint);
    if (found != m_Glyphs.end()) {
        return &found->second;
    }
    platform::SGlyphBitmap bitmap;
    if (!m_Face.RenderGlyph(codePoint, bitmap)) {
        return nullptr;
    }
    SFontGlyph glyph;
    glyph.left = bitmap.left;
    // The bitmap's top is measured up from the baseline, the glyph's down from the line's top: an
    // ascent of 14 and a bitmap top of 10 give 4.
    glyph.top = m_Face.GetAscent() - bitmap.top;
    if (bitmap.width > 0 && bitmap.height > 0) {
        int32_t page = -1;
        int32_t x = 0;
        int32_t y = 0;
        if (!PlaceInPage(bitmap.width, bitmap.height, page, x, y)) {
            return nullptr;
        }
        // Taken only after PlaceInPage, which may add a page and move the others in memory.
        SAtlasPage& atlas = m_Pages[size_t(page)];
        platform::IGfxTexture* texture = atlas.texture;
        uint8_t* origin = nullptr;
        int32_t pitch = 0;
        platform::D3DLOCKED_RECT locked;
        if (m_HoldPages) {
            // The first new glyph on a page locks it whole; later ones reuse the pointer, as a
            // level already locked cannot be locked again.
            if (atlas.heldBits == nullptr) {
                if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
                    return nullptr;
                }
                atlas.heldBits = static_cast<uint8_t*>(locked.pBits);
                atlas.heldPitch = locked.Pitch;
            }
            pitch = atlas.heldPitch;
            // The held pointer is the page's first texel, so the glyph's place is added by hand: x
            // 10, y 2 and a pitch of 2048 give 4096 + 40 = 4136 bytes. A lock of just the area,
            // below, already points at the glyph.
            origin = atlas.heldBits + ptrdiff_t(y) * pitch + ptrdiff_t(x) * 4;
        } else {
            platform::RECT area{x, y, x + bitmap.width, y + bitmap.height};
            if (FAILED(texture->LockRect(0, &locked, &area, 0))) {
                return nullptr;
            }
            origin = static_cast<uint8_t*>(locked.pBits);
            pitch = locked.Pitch;
        }
        for (int32_t row = 0; row < bitmap.height; ++row) {
            auto* target = reinterpret_cast<uint32_t*>(origin + ptrdiff_t(row) * pitch);
            // Coverage is packed without padding, one byte a pixel; a value of 128 becomes the
            // texel 0x80FFFFFF.
            const uint8_t* coverage = bitmap.coverage.data() + size_t(row) * size_t(bitmap.width);
            for (int32_t column = 0; column < bitmap.width; ++column) {
                // White texels: the sprite's colour tints them; coverage is alpha.
                target[column] = (uint32_t(coverage[column]) << 24) | 0x00FFFFFFu;
            }
        }
        if (!m_HoldPages) {
            texture->UnlockRect(0);
        }
        glyph.page = page;
        glyph.box = GFXRect{x, y, x + bitmap.width, y + bitmap.height};
    }
    return &m_Glyphs.emplace(codePoint, glyph).first->second;
}

// Returns the height of the laid out text, or 0 when an argument is null or the font's own batch
// cannot start.
int32_t CGFXFont9::DrawText(IGFXSprite* sprite, const char* text, int32_t count, GFXRect* rect, uint32_t format,
                            uint32_t colour)
{
    if (text == nullptr || rect == nullptr) {
        return 0;
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    const platform::STextBox box{rect->left, rect->top, rect->right, rect->bottom};
    platform::LayoutText(text, count, box, format, m_Face.GetLineHeight(),
                         [this](uint32_t codePoint) { return AdvanceOf(codePoint); }, m_Layout);
    // Measuring stops here: only the right and bottom edges are written back, and no glyph is
    // rasterised.
    if ((format & platform::DT_CALCRECT) != 0) {
        rect->right = m_Layout.bounds.right;
        rect->bottom = m_Layout.bounds.bottom;
        return m_Layout.height;
    }
    if (m_Layout.glyphs.empty()) {
        return m_Layout.height;
    }
    IGFXSprite* drawer = sprite;
    bool ownBatch = false;
    // A sprite that is given but not in a batch is passed over too, and the font's own sprite
    // draws in a batch opened and closed here.
    if (drawer == nullptr || !drawer->IsInBatch()) {
        if (m_Sprite == nullptr && FAILED(CreateGFXSprite(m_Device, &m_Sprite))) {
            return 0;
        }
        drawer = m_Sprite;
        if (FAILED(drawer->Begin(IGFXSprite::BEGIN_ALPHABLEND))) {
            return 0;
        }
        ownBatch = true;
    }
    const bool clip = (format & platform::DT_NOCLIP) == 0;
    for (const platform::SPlacedGlyph& placed : m_Layout.glyphs) {
        const SFontGlyph* glyph = FindGlyph(placed.codePoint);
        // A blank or failed glyph is skipped and the rest still drawn; the layout has already left
        // its space.
        if (glyph == nullptr || glyph->page < 0) {
            continue;
        }
        GFXRect source = glyph->box;
        int32_t x = placed.x + glyph->left;
        int32_t y = placed.y + glyph->top;
        if (clip) {
            // Cut the quad to the rectangle, texel for pixel.
            const int32_t width = source.right - source.left;
            const int32_t height = source.bottom - source.top;
            // With the rectangle's left at 100, a glyph at x 97 loses 3 texels: source.left moves
            // by 3 and x becomes 100, so what remains stays where it was.
            const int32_t cutLeft = std::max(0, rect->left - x);
            const int32_t cutTop = std::max(0, rect->top - y);
            const int32_t cutRight = std::max(0, x + width - rect->right);
            const int32_t cutBottom = std::max(0, y + height - rect->bottom);
            if (cutLeft + cutRight >= width || cutTop + cutBottom >= height) {
                continue;
            }
            source.left += cutLeft;
            source.top += cutTop;
            source.right -= cutRight;
            source.bottom -= cutBottom;
            x += cutLeft;
            y += cutTop;
        }
        drawer->Draw(m_Pages[size_t(glyph->page)].texture, &source, float(x), float(y), colour);
    }
    // A batch the caller opened is left open for the caller to end.
    if (ownBatch) {
        drawer->End();
    }
    return m_Layout.height;
}

void CGFXFont9::ReleaseHeldPages()
{
    for (SAtlasPage& page : m_Pages) {
        if (page.heldBits != nullptr) {
            page.texture->UnlockRect(0);
            // Clearing the pointer marks the page as unlocked; the next preload would otherwise
            // write through a pointer that is no longer valid.
            page.heldBits = nullptr;
            page.heldPitch = 0;
        }
    }
}

// Both ends are included, and first above last loads nothing and answers S_OK. A glyph that fails
// turns the result to E_FAIL, but the rest are still loaded.
HRESULT CGFXFont9::PreloadCharacters(uint32_t first, uint32_t last)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_HoldPages = true;
    HRESULT result = S_OK;
    for (uint32_t codePoint = first; codePoint <= last; ++codePoint) {
        if (FindGlyph(codePoint) == nullptr) {
            result = E_FAIL;
        }
        // Without this stop, a last of 0xFFFFFFFF would never end the loop, as the counter wraps
        // to 0.
        if (codePoint == 0xFFFFFFFFu) {
            break;
        }
    }
    // Done before m_Lock is let go, so DrawText and GetGlyphData never meet a page still held
    // locked.
    m_HoldPages = false;
    ReleaseHeldPages();
    return result;
}

// Gives the atlas page with a reference for the caller to release, and the glyph's box in its
// texels. A glyph without pixels answers S_FALSE, with a null texture and blackBox untouched.
HRESULT CGFXFont9::GetGlyphData(uint32_t codePoint, platform::IGfxTexture** texture, GFXRect* blackBox)
{
    if (texture == nullptr) {
        return E_INVALIDARG;
    }
    *texture = nullptr;
    std::lock_guard<std::mutex> hold(m_Lock);
    const SFontGlyph* glyph = FindGlyph(codePoint);
    if (glyph == nullptr) {
        return E_FAIL;
    }
    if (glyph->page < 0) {
        return S_FALSE;
    }
    *texture = m_Pages[size_t(glyph->page)].texture;
    (*texture)->AddRef();
    if (blackBox != nullptr) {
        *blackBox = glyph->box;
    }
    return S_OK;
}
} // namespace

HRESULT CreateGFXFont(platform::IGfxDevice* device, const GFXFontDesc& desc, IGFXFont** font)
{
    if (font == nullptr) {
        return E_INVALIDARG;
    }
    *font = nullptr;
    if (device == nullptr) {
        return E_INVALIDARG;
    }
    auto* made = new (std::nothrow) CGFXFont9(device, desc);
    if (made == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The reference is taken before Open, so that on failure Release destroys the font and what it
    // holds; the out pointer is then still null.
    made->AddRef();
    if (FAILED(made->Open())) {
        made->Release();
        return E_FAIL;
    }
    *font = made;
    return S_OK;
}
