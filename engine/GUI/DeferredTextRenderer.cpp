/*
 * Queues text during a frame and draws it later, grouped by sprite so that texts sharing one are
 * drawn in a single batch. AddText and AddClippedText go through Add, which picks one of four flat
 * lists or the 3D list and takes a reference on the sprite; drawing an entry gives that reference
 * back. BeginFrame opens a frame and RenderText draws and closes it, with m_Active telling which
 * state holds. A full list is drawn early to make room. The single renderer is published through
 * an atomic pointer.
 */
#include "engine/GUI/DeferredTextRenderer.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/FontManager.h"
#include "engine/Renderer/Handles/SpriteWrapper.h"
#include "engine/Renderer/IGFXSprite.h"
#include "engine/Renderer/RenderStateManager.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace
{
// Published whole: the graphics thread may already be drawing frames when
// the shell makes the renderer.
std::atomic<CDeferredTextRenderer*> g_DeferredTextRenderer{nullptr};

using STextEntry = CDeferredTextRenderer::STextEntry;

// Returns null, after a warning, when the capacity is above MAX_CAPACITY or memory runs out. Users
// of a list must therefore test its pointer.
std::unique_ptr<STextEntry[]> AllocateEntries(uint32_t capacity, const char* what)
{
    std::unique_ptr<STextEntry[]> entries;
    if (capacity <= CDeferredTextRenderer::MAX_CAPACITY) {
        entries.reset(new (std::nothrow) STextEntry[capacity]);
    }
    if (!entries) {
        EchoDebugMessage("WARNING: Deferred Text renderer failed to allocate %s of size: %ld (OUT OF MEMORY)", what,
                         long(capacity));
    }
    return entries;
}

// Clearing the pointer lets a slot be released again without dropping a second reference, which
// matters because slots are reused.
void ReleaseSprite(STextEntry& entry)
{
    if (entry.sprite != nullptr) {
        entry.sprite->Release();
        entry.sprite = nullptr;
    }
}

// The sprite batch the entries of one sprite are drawn in.
class CSpriteBatch
{
public:
    // Closes the last batch when the drawing loop's scope ends, since Switch only closes a batch
    // when another follows.
    ~CSpriteBatch() { End(); }

    // The sprite object of the batch; null when the entry has no sprite or
    // its sprite has no object (the font then draws through its own).
    IGFXSprite* Switch(CSpriteWrapper* wrapper)
    {
        // m_Started tells an open batch without a wrapper from no batch at all, as m_Wrapper is
        // null in both cases.
        if (wrapper == m_Wrapper.Get() && m_Started) {
            return m_Sprite.Get();
        }
        // The previous sprite has to end before the next one begins, so that Begin and End stay
        // paired.
        End();
        m_Started = true;
        m_Wrapper = SmartPtr<CSpriteWrapper>(wrapper);
        if (wrapper != nullptr) {
            // The cache holds only sprites in its sprite table.
            m_Sprite.Attach(static_cast<IGFXSprite*>(wrapper->GetSprite()));
            if (m_Sprite && FAILED(m_Sprite->Begin(IGFXSprite::BEGIN_DONOTSAVESTATE | IGFXSprite::BEGIN_ALPHABLEND |
                                                   IGFXSprite::BEGIN_SORT_TEXTURE |
                                                   IGFXSprite::BEGIN_DO_NOT_ADDREF_TEXTURE))) {
                // Without a sprite, End will not be called for a Begin that failed. m_Started
                // stays true, so further entries with this wrapper get null at once instead of
                // trying Begin again.
                m_Sprite.Reset();
            }
        }
        return m_Sprite.Get();
    }

    void End()
    {
        if (m_Sprite) {
            m_Sprite->End();
        }
        m_Sprite.Reset();
        m_Wrapper.Reset();
        m_Started = false;
    }

private:
    SmartPtr<CSpriteWrapper> m_Wrapper;
    SmartPtr<IGFXSprite> m_Sprite;
    bool m_Started = false;
};
} // namespace

// Each list has the full capacity and is allocated on its own, so one failure leaves the others
// usable.
CDeferredTextRenderer::CDeferredTextRenderer(uint32_t capacity) : m_Capacity(capacity)
{
    m_Fitted = AllocateEntries(capacity, "clipped text data");
    m_Text = AllocateEntries(capacity, "text data");
    m_AntialiasedFitted = AllocateEntries(capacity, "antialiased clipped text data");
    m_AntialiasedText = AllocateEntries(capacity, "antialiased text data");
    m_Text3D = AllocateEntries(capacity, "3D text data");
}

// Gives back the references of entries that were queued but never drawn; drawn entries already
// have a null sprite.
CDeferredTextRenderer::~CDeferredTextRenderer()
{
    const std::pair<STextEntry*, uint32_t> lists[] = {{m_AntialiasedFitted.get(), m_AntialiasedFittedCount},
                                                      {m_AntialiasedText.get(), m_AntialiasedTextCount},
                                                      {m_Fitted.get(), m_FittedCount},
                                                      {m_Text.get(), m_TextCount},
                                                      {m_Text3D.get(), m_Text3DCount}};
    for (const auto& list : lists) {
        for (uint32_t index = 0; list.first != nullptr && index < list.second; ++index) {
            ReleaseSprite(list.first[index]);
        }
    }
}

void CDeferredTextRenderer::SetOffset(float x, float y)
{
    m_OffsetX = x;
    m_OffsetY = y;
}

// Only the counts change. Strings and any sprite references stay in the slots until Add overwrites
// them.
void CDeferredTextRenderer::ResetCounts()
{
    m_FittedCount = 0;
    m_TextCount = 0;
    m_AntialiasedFittedCount = 0;
    m_AntialiasedTextCount = 0;
    m_Text3DCount = 0;
}

HRESULT CDeferredTextRenderer::Add(bool fitted, uint32_t depth, const std::string& fontKey, const std::string& text,
                                   const GFXRect& rect, uint32_t format, uint32_t colour, CSpriteWrapper* sprite,
                                   int32_t shadowOffset, bool outline, uint32_t shadowColour, bool underline,
                                   int32_t underlineOffset, bool antialiased, uint32_t pass)
{
    // A window drawn onto a quad in a scene: its text keeps the transform
    // its pictures are drawn through.
    const CDrawManager* drawManager = GetDrawManager();
    // A non-null states marks text for a window in 3D; the rest of the method relies on that.
    CRenderStateManager* states =
        drawManager != nullptr && drawManager->IsWindowIn3D() ? GetRenderStateManager() : nullptr;
    // Only the 3D list is drawn here, which sets its count back to 0; the flat lists keep
    // collecting.
    if (states != nullptr && m_Text3D && m_Text3DCount >= m_Capacity) {
        Render3DText();
    }
    const bool in3D = states != nullptr && m_Text3D && m_Capacity > 0;
    // The counts are taken as 0 for 3D text so that a full flat list does not force a flush it has
    // no use for.
    const uint32_t plainCount = in3D ? 0 : fitted ? m_FittedCount : m_TextCount;
    const uint32_t antialiasedCount = in3D ? 0 : fitted ? m_AntialiasedFittedCount : m_AntialiasedTextCount;
    // Either list of the pair being full flushes everything, whichever one this text would join.
    // With a capacity of 100 and 100 plain texts queued, an antialiased text also triggers it.
    if (plainCount >= m_Capacity || antialiasedCount >= m_Capacity) {
        if (fitted) {
            EchoDebugMessage("WARNING: AddClippedText - max clipped text data count reached: %ld - attempting to "
                             "render text and clear data...",
                             long(m_Capacity));
        } else {
            EchoDebugMessage("WARNING: AddText - max text data count reached: %ld - attempting to render text and "
                             "clear the data...",
                             long(m_Capacity));
        }
        RenderText();
        ResetCounts();
        // RenderText closes the frame, so it is reopened here; otherwise the texts added from now
        // on would not be drawn by the next RenderText.
        m_Active = true;
    }
    STextEntry* list = in3D     ? m_Text3D.get()
                       : fitted ? (antialiased ? m_AntialiasedFitted.get() : m_Fitted.get())
                                : (antialiased ? m_AntialiasedText.get() : m_Text.get());
    // A reference, so the increment at the end reaches the member. The choice must match that of
    // list above, or an entry would be written to one list and counted in another.
    uint32_t& count = in3D     ? m_Text3DCount
                      : fitted ? (antialiased ? m_AntialiasedFittedCount : m_FittedCount)
                               : (antialiased ? m_AntialiasedTextCount : m_TextCount);
    // A list that could not be allocated holds nothing: the entry is dropped
    // rather than written past a missing array.
    if (list == nullptr || m_Capacity == 0) {
        EchoDebugMessage("ERROR: CDeferredTextRenderer: no %s list, text \"%s\" dropped",
                         fitted ? "clipped text" : "text", text.c_str());
        return E_FAIL;
    }
    STextEntry& entry = list[count];
    entry.fontKey = fontKey;
    entry.text = text;
    // The sum is made in float and then cut toward zero: 10 + 0.75 stays 10, and -3 + 0.5 becomes
    // -2.
    entry.rect = GFXRect{int32_t(float(rect.left) + m_OffsetX), int32_t(float(rect.top) + m_OffsetY),
                         int32_t(float(rect.right) + m_OffsetX), int32_t(float(rect.bottom) + m_OffsetY)};
    entry.format = format;
    entry.colour = colour;
    // The new reference is taken before the slot's old one is dropped. If both are the same sprite
    // and the slot held the last reference, the other order would destroy it.
    if (sprite != nullptr) {
        sprite->AddRef();
    }
    ReleaseSprite(entry);
    entry.sprite = sprite;
    entry.shadowOffset = shadowOffset;
    entry.outline = outline ? 1 : 0;
    entry.shadowColour = shadowColour;
    entry.underline = underline ? 1 : 0;
    entry.underlineOffset = underlineOffset;
    entry.antialiased = antialiased ? 1 : 0;
    entry.depth = depth;
    entry.pass = pass;
    entry.fitted = fitted;
    entry.in3D = in3D;
    // The matrix is copied now because the render state may hold another one by the time the text
    // is drawn. in3D implies that states is not null.
    entry.worldViewProjection = in3D ? *states->GetWorldViewProjection() : GFXMatrix();
    ++count;
    return S_OK;
}

HRESULT CDeferredTextRenderer::AddText(uint32_t depth, const std::string& fontKey, const std::string& text,
                                       const GFXRect& rect, uint32_t format, uint32_t colour, CSpriteWrapper* sprite,
                                       int32_t shadowOffset, bool outline, uint32_t shadowColour, bool underline,
                                       int32_t underlineOffset, bool antialiased, uint32_t pass)
{
    return Add(false, depth, fontKey, text, rect, format, colour, sprite, shadowOffset, outline, shadowColour,
               underline, underlineOffset, antialiased, pass);
}

HRESULT CDeferredTextRenderer::AddClippedText(uint32_t depth, const std::string& fontKey, const std::string& text,
                                              const GFXRect& rect, uint32_t format, uint32_t colour,
                                              CSpriteWrapper* sprite, int32_t shadowOffset, bool outline,
                                              uint32_t shadowColour, bool underline, int32_t underlineOffset,
                                              bool antialiased, uint32_t pass)
{
    return Add(true, depth, fontKey, text, rect, format, colour, sprite, shadowOffset, outline, shadowColour,
               underline, underlineOffset, antialiased, pass);
}

// A frame still active was never rendered, so its texts are drawn now rather than lost when the
// counts are reset.
HRESULT CDeferredTextRenderer::BeginFrame()
{
    if (m_Active) {
        RenderText();
    }
    ResetCounts();
    m_Active = true;
    return S_OK;
}

void CDeferredTextRenderer::DrawList(STextEntry* entries, uint32_t count, bool fitted)
{
    if (entries == nullptr || count == 0) {
        return;
    }
    if (count > 1) {
        // Entries of one sprite end up side by side: sprites A, B, A become A, A, B and need two
        // batches instead of three. Within a sprite the lower pass comes first, but entries equal
        // in both may change places. Comparing as integers gives unrelated pointers a defined
        // order.
        std::sort(entries, entries + count, [](const STextEntry& a, const STextEntry& b) {
            const auto left = reinterpret_cast<uintptr_t>(a.sprite);
            const auto right = reinterpret_cast<uintptr_t>(b.sprite);
            return left != right ? left < right : a.pass < b.pass;
        });
    }
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    CSpriteBatch batch;
    for (uint32_t index = 0; index < count; ++index) {
        STextEntry& entry = entries[index];
        // Without a font manager nothing is drawn, yet the loop still runs to give back the sprite
        // references.
        if (fonts != nullptr) {
            IGFXSprite* sprite = batch.Switch(entry.sprite);
            if (fitted) {
                fonts->DrawTextFitted(entry.fontKey, entry.text.c_str(), entry.rect, entry.format, entry.colour,
                                      sprite, entry.shadowOffset, entry.outline == 1, entry.shadowColour,
                                      entry.underline == 1, entry.underlineOffset);
            } else {
                fonts->DrawText(entry.fontKey, entry.text.c_str(), entry.rect, entry.format, entry.colour, sprite,
                                entry.shadowOffset, entry.outline == 1, entry.shadowColour, 0, entry.underline == 1,
                                entry.underlineOffset);
            }
        }
        ReleaseSprite(entry);
    }
}

// Clipped and plain texts share this list, so each entry's own flag selects the draw call.
void CDeferredTextRenderer::Draw3DList()
{
    STextEntry* entries = m_Text3D.get();
    const uint32_t count = m_Text3DCount;
    // Cleared before the early return and the drawing; the loop works from the local copy.
    m_Text3DCount = 0;
    if (entries == nullptr || count == 0) {
        return;
    }
    // Stable: one sprite's windows keep their drawing order on the quads.
    std::stable_sort(entries, entries + count, [](const STextEntry& a, const STextEntry& b) {
        const auto left = reinterpret_cast<uintptr_t>(a.sprite);
        const auto right = reinterpret_cast<uintptr_t>(b.sprite);
        return left != right ? left < right : a.pass < b.pass;
    });
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    CSpriteBatch batch;
    for (uint32_t index = 0; index < count; ++index) {
        STextEntry& entry = entries[index];
        // The transform is set anew for each entry because one sprite may serve windows with
        // different matrices. An entry with no usable sprite, or whose transform is refused, is
        // dropped undrawn.
        IGFXSprite* sprite = fonts != nullptr ? batch.Switch(entry.sprite) : nullptr;
        // The font's own sprite would draw the text flat at its pixels.
        if (sprite != nullptr && SUCCEEDED(sprite->SetTransform(&entry.worldViewProjection))) {
            if (entry.fitted) {
                fonts->DrawTextFitted(entry.fontKey, entry.text.c_str(), entry.rect, entry.format, entry.colour,
                                      sprite, entry.shadowOffset, entry.outline == 1, entry.shadowColour,
                                      entry.underline == 1, entry.underlineOffset);
            } else {
                fonts->DrawText(entry.fontKey, entry.text.c_str(), entry.rect, entry.format, entry.colour, sprite,
                                entry.shadowOffset, entry.outline == 1, entry.shadowColour, 0, entry.underline == 1,
                                entry.underlineOffset);
            }
        }
        ReleaseSprite(entry);
    }
}

// Does not look at m_Active, so it also works in the middle of a frame, as Add uses it. The total
// is updated first because Draw3DList sets the count to 0.
HRESULT CDeferredTextRenderer::Render3DText()
{
    m_RenderedTexts += m_Text3DCount;
    Draw3DList();
    return S_OK;
}

// Fails without drawing when no frame is open. The flat counts are left standing, so
// HasDeeperOverlap still finds the drawn entries until the counts are reset.
HRESULT CDeferredTextRenderer::RenderText()
{
    if (!m_Active) {
        return E_FAIL;
    }
    ++m_RenderedBatches;
    // The 3D texts are left out here because Render3DText adds them itself.
    m_RenderedTexts += uint64_t(m_AntialiasedFittedCount) + m_AntialiasedTextCount + m_FittedCount + m_TextCount;
    // The order decides what covers what: antialiased lists first, then the others, with 3D text
    // last.
    DrawList(m_AntialiasedFitted.get(), m_AntialiasedFittedCount, true);
    DrawList(m_AntialiasedText.get(), m_AntialiasedTextCount, false);
    DrawList(m_Fitted.get(), m_FittedCount, true);
    DrawList(m_Text.get(), m_TextCount, false);
    Render3DText();
    m_Active = false;
    return S_OK;
}

// Compares with the stored rectangles, which already include the offset, and does not search the
// 3D list. Text of equal depth does not count.
bool CDeferredTextRenderer::HasDeeperOverlap(const GFXRect& rect, uint32_t depth) const
{
    const std::pair<const STextEntry*, uint32_t> lists[] = {{m_AntialiasedFitted.get(), m_AntialiasedFittedCount},
                                                            {m_AntialiasedText.get(), m_AntialiasedTextCount},
                                                            {m_Fitted.get(), m_FittedCount},
                                                            {m_Text.get(), m_TextCount}};
    for (const auto& list : lists) {
        for (uint32_t index = 0; list.first != nullptr && index < list.second; ++index) {
            const STextEntry& entry = list.first[index];
            // The edges are treated unevenly. For a rect from 10 to 20, an entry starting at 20
            // overlaps, while one ending at 10 does not.
            if (entry.depth > depth && rect.left < entry.rect.right && rect.right >= entry.rect.left &&
                rect.top < entry.rect.bottom && rect.bottom >= entry.rect.top) {
                return true;
            }
        }
    }
    return false;
}

// The old renderer goes first, so a failure leaves none at all. Success does not promise that
// every list was allocated; Add reports a missing one.
HRESULT CreateDeferredTextRenderer(uint32_t capacity)
{
    ReleaseDeferredTextRenderer();
    auto* renderer = new (std::nothrow) CDeferredTextRenderer(capacity);
    if (renderer == nullptr) {
        EchoDebugMessage("WARNING: Failed to allocate deferred mwin text renderer - out of memory");
        return E_OUTOFMEMORY;
    }
    // Stored only after the constructor has finished, so another thread sees either null or a
    // complete renderer.
    g_DeferredTextRenderer.store(renderer);
    return S_OK;
}

void ReleaseDeferredTextRenderer()
{
    // The exchange clears the global before the delete and hands the pointer to one caller only.
    // With no renderer, deleting null does nothing.
    delete g_DeferredTextRenderer.exchange(nullptr);
}

// Null before the first creation and after a release, so callers have to test it.
CDeferredTextRenderer* GetDeferredTextRenderer()
{
    return g_DeferredTextRenderer.load();
}
