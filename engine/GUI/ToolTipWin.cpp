/*
 * Sizes, places and draws a plain text tooltip window, and keeps one global instance together with
 * its store of tip texts. A show enters at SetToolTip, which wraps and measures the text through
 * ShowText and FitToText and then lets PlaceOnScreen move the window beside its owner.
 * RecalculateRects derives the text rectangle and uploads a background and a border quad.
 * UpdateNodeTree passes the buffers to the draw node, which moves the border through a pending, a
 * published and a drawn slot before Render reads it. Render draws the border, then the background
 * over it, and then queues the text.
 */
#include "engine/GUI/ToolTipWin.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/GUI/ControlBufferName.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontWrapper.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/TextureTileVertex.h"
#include "engine/UpdateVertexBufferTask.h"
#include "platform/os/FileSearch.h"

#include <algorithm>
#include <array>
#include <vector>

namespace
{
classToolTipWin* g_GenericToolTipWindow = nullptr;   // borrowed: the window tree owns it

constexpr uint32_t TIP_QUAD_VERTICES = 4;
constexpr uint32_t QUAD_BYTES = TIP_QUAD_VERTICES * TEXTURE_TILE_VERTEX_BYTES;

CFontManager* GetToolTipFonts()
{
    CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
}

SmartPtr<CVertexBufferWrapper> MakeQuadBuffer(const std::string& name)
{
    // Stays null without a resource manager; UploadQuad and the node's Render both check for a
    // null buffer.
    SmartPtr<CVertexBufferWrapper> buffer;
    if (CResourceManager* resources = CResourceManager::GetGlobal()) {
        // Deferred: made on the draw manager's side before the first upload.
        buffer.Attach(resources->GetVertexBuffer(name.c_str(), QUAD_BYTES, GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0,
                                                 true, true));
    }
    return buffer;
}

// A quad of one colour as a strip: left bottom, left top, right bottom,
// right top, each corner moved by half a pixel onto the pixel centres.
void UploadQuad(CVertexBufferWrapper* buffer, float left, float top, float right, float bottom, uint32_t argb)
{
    CDrawManager* drawManager = GetDrawManager();
    if (buffer == nullptr || drawManager == nullptr) {
        return;
    }
    // The colour is packed as alpha, red, green, blue from the top byte down: 0xFFFF8000 gives
    // alpha 1, red 1, green 128/255 (about 0.5) and blue 0.
    const float r = float((argb >> 16) & 0xFFu) / 255.0f;
    const float g = float((argb >> 8) & 0xFFu) / 255.0f;
    const float b = float(argb & 0xFFu) / 255.0f;
    const float a = float((argb >> 24) & 0xFFu) / 255.0f;
    std::array<TextureTileVertex, TIP_QUAD_VERTICES> quad;
    SetTextureTileVertex(quad[0], left - 0.5f, bottom - 0.5f, 0.0f, 1.0f, r, g, b, a, 0.0f, 1.0f);
    SetTextureTileVertex(quad[1], left - 0.5f, top - 0.5f, 0.0f, 1.0f, r, g, b, a, 0.0f, 0.0f);
    SetTextureTileVertex(quad[2], right - 0.5f, bottom - 0.5f, 0.0f, 1.0f, r, g, b, a, 1.0f, 1.0f);
    SetTextureTileVertex(quad[3], right - 0.5f, top - 0.5f, 0.0f, 1.0f, r, g, b, a, 1.0f, 0.0f);
    // The task copies the vertices: they are built here, on the main thread.
    SmartPtr<CUpdateVertexBufferTask> task(
        new CUpdateVertexBufferTask(quad.data(), QUAD_BYTES, nullptr, TIP_QUAD_VERTICES, buffer, 0, 0));
    drawManager->AddTask(task.Get());
}
// A language without tips files is no fault: its controls have no tooltips.
bool HasTipsFiles(const char* pattern)
{
    if (pattern == nullptr || pattern[0] == '\0') {
        return false;
    }
    std::vector<platform::SFileSearchEntry> entries;
    platform::FindFiles(pattern, entries);
    return std::any_of(entries.begin(), entries.end(),
                       [](const platform::SFileSearchEntry& entry) { return !entry.isDirectory; });
}
} // namespace

int32_t ToolTipWrapWidth(int32_t longestWord, int32_t totalWidth, int32_t maxWidth)
{
    int32_t width = 0;
    if (longestWord > 0) {
        // The smallest multiple of the widest word that holds a third of
        // the text: about three lines.
        const uint32_t third = uint32_t(std::max(0, totalWidth)) / 3u;
        // With a longest word of 50 and a total of 400, a third is 133, which rounds up to 3
        // words, so the width is 150. For a total of 1000 it is 7 words or 350, which a maxWidth
        // of 256 cuts to 256 below. The floor of one multiple covers a third of 0.
        const uint32_t multiples = std::max(1u, (third + uint32_t(longestWord) - 1u) / uint32_t(longestWord));
        width = int32_t(std::min<uint32_t>(multiples * uint32_t(longestWord), 0x7FFFu));
    } else {
        width = std::max(0, totalWidth);
    }
    // The cap wins even over the widest word; a maxWidth of 0 or less means no cap.
    if (maxWidth > 0 && maxWidth < width) {
        width = maxWidth;
    }
    return width;
}

classToolTipWin::classToolTipWin(MWin* parent, uint16_t id) : FormattedTextWin(parent, id), CCustomToolTipWin(0)
{
    MarkHiddenQuietly();
    // The name comes before the buffers, whose names are built from it and the window's serial.
    SetName("GenericToolTipWin");
    SetFlags(FLAG_SELF_CHANGING);
    SetTextOffset(2, 2);
    SetTextFormatFlags(int32_t(DEFAULT_FORMAT));
    SetMouseTransparent(true);
    m_BorderBuffer = MakeQuadBuffer(MakeControlBufferName(GetName(), GetSerial(), "Border"));
    m_QuadBuffer = MakeQuadBuffer(MakeControlBufferName(GetName(), GetSerial(), "Quad"));
    SetSize(100, 100);
    SetPosition(0, 0);
}

classToolTipWin::~classToolTipWin()
{
    if (g_GenericToolTipWindow == this) {
        g_GenericToolTipWindow = nullptr;
    }
    // The manager may already be released; otherwise it must drop its borrowed pointers here.
    if (CToolTipManager* manager = GetToolTipManager()) {
        manager->UnregisterToolTipWindow(this);
    }
    // A pending delay must not show a window that is gone.
    CancelToolTipDelays();
}

int classToolTipWin::ShowText(const char* text, int32_t x, int32_t y, int32_t maxWidth)
{
    if (text == nullptr) {
        SetText(nullptr);
        m_SourceText.clear();
        Hide(false);
        return 1;
    }
    // Compared with the unwrapped source, since the window's own text holds the wrapped form and
    // would differ as soon as a line break had been added.
    if (GetTextLength() == 0 || m_SourceText != text) {
        SetPosition(x, y);
        FitToText(text, maxWidth);
        m_SourceText = text;
        // The text as FitToText wrapped it: wrapping it again at the
        // window's width keeps every line, so the window holds it exactly.
        SetText(m_FittedText.c_str());
    }
    BringToFront(true);
    Show();
    return 1;
}

void classToolTipWin::FitToText(const char* text, int32_t maxWidth)
{
    // Set first so that each early return below leaves the raw text for ShowText to use; the
    // window size then stays as it was.
    m_FittedText = text != nullptr ? text : "";
    CFontManager* fonts = GetToolTipFonts();
    if (fonts == nullptr || text == nullptr) {
        return;
    }
    SmartPtr<CFontWrapper> font;
    font.Attach(fonts->FindFont(GetFontName()));
    if (!font) {
        return;
    }
    int32_t totalWidth = 0;
    const int32_t longestWord = fonts->MeasureLongestWord(GetFontName(), text, totalWidth);
    const int32_t lineHeight = font->GetLineHeight();
    const int32_t width = ToolTipWrapWidth(longestWord, totalWidth, maxWidth);
    if (width <= 0) {
        return;
    }
    std::string wrapped;
    // A failed fit that still produced lines is used; only a failure with nothing produced falls
    // back to the raw text.
    if (FAILED(fonts->FitTextToWidth(GetFontName(), text, width, wrapped)) && wrapped.empty()) {
        wrapped = text;
    }
    // The wrapped lines as they are, without breaking them again: the
    // widest and how many.
    GFXRect measured{0, 0, 0x7FFF, lineHeight};
    const uint32_t format = (uint32_t(GetTextFormatFlags()) & ~uint32_t(0x10)) | 0x100u;
    if (FAILED(fonts->CalcTextRect(GetFontName(), wrapped.c_str(), measured, format, false, nullptr))) {
        return;
    }
    m_FittedText = wrapped;
    const int32_t textWidth = std::max(1, measured.right - measured.left);
    const int32_t textHeight = std::max(lineHeight, measured.bottom - measured.top);
    // The text offsets on every side.
    const int32_t windowWidth = std::clamp(textWidth + 2 * GetTextOffsetX(), 1, 0x7FFF);
    const int32_t windowHeight = std::clamp(textHeight + 2 * GetTextOffsetY(), 1, 0x7FFF);
    if (windowWidth != GetWidth() || windowHeight != GetHeight()) {
        SetSize(uint16_t(windowWidth), uint16_t(windowHeight));
    }
}

void classToolTipWin::PlaceOnScreen(const platform::RECT* owner, int32_t screenWidth, int32_t screenHeight)
{
    int32_t x = GetX();
    int32_t y = GetY();
    const int32_t w = GetWidth();
    const int32_t h = GetHeight();
    int32_t shellWidth = 0;
    int32_t shellHeight = 0;
    GetToolTipScreenSize(shellWidth, shellHeight);
    // Vertical choice, in order: above the owner, below it, against the bottom of the screen, else
    // unchanged. With a height of 40, an owner from 100 to 120 puts the window at 60; an owner
    // from 30 to 50 leaves no room above, so it goes to 50.
    bool vertical = true;
    if (owner != nullptr && owner->top - h > 0) {
        y = owner->top - h;
    } else if (owner != nullptr && owner->bottom + h < screenHeight) {
        y = owner->bottom;
    } else if (y + h > shellHeight) {
        y = screenHeight - h;
    } else {
        vertical = false;
    }
    // Horizontal choice: right of the owner, against the right screen edge if the window now
    // sticks out there, left of the owner, else unchanged. On a 1024-wide screen with a width of
    // 154 and an owner from 940 to 980, an x of 900 would end at 1054 and becomes 870, while an x
    // of 800 fits and becomes 786.
    bool horizontal = true;
    if (owner != nullptr && owner->right + w < screenWidth) {
        x = owner->right;
    } else if (x + w > shellWidth) {
        x = screenWidth - w;
    } else if (owner != nullptr && owner->left - w > 0) {
        x = owner->left - w;
    } else {
        horizontal = false;
    }
    if (!vertical && !horizontal) {
        return;
    }
    SetPosition(x, y);
}

int classToolTipWin::SetToolTip(int32_t /*localX*/, int32_t /*localY*/, int32_t screenX, int32_t screenY,
                                const platform::RECT* ownerRect, CToolTipData* tip)
{
    if (tip == nullptr) {
        return 0;
    }
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    GetToolTipScreenSize(screenWidth, screenHeight);
    // A quarter of the screen limits the wrap width, 256 pixels on a 1024-wide display. Placement
    // comes after, because PlaceOnScreen needs the fitted size.
    const int shown = ShowText(tip->GetText().c_str(), screenX, screenY, screenWidth / 4);
    if (shown != 0) {
        PlaceOnScreen(ownerRect, screenWidth, screenHeight);
    }
    return shown;
}

void classToolTipWin::AvoidCursor(int32_t /*mouseX*/, int32_t mouseY)
{
    const int32_t top = GetY();
    const int32_t height = GetHeight();
    // The cursor must be at least 32 pixels above the bottom edge to count, so a window less than
    // 32 high is never moved. The horizontal position plays no part.
    if (top <= mouseY && mouseY + CToolTipManager::CURSOR_OFFSET <= top + height) {
        const int32_t y = std::max(0, top + CToolTipManager::CURSOR_OFFSET - height);
        if (y != top) {
            SetPosition(GetX(), y);
        }
    }
}

int classToolTipWin::ShowToolTipWindow(bool show)
{
    if (show) {
        Show();
    } else {
        Hide(false);
    }
    // Visibility is read back after the change, so the result tells what happened rather than what
    // was asked.
    return IsHidden(false) ? 0 : 1;
}

void classToolTipWin::RecalculateRects()
{
    SetNodeDirty();
    // This has to run before the text rectangle and the quads, which are both derived from the
    // screen rectangle.
    CalcScreenRect();
    // The text keeps its offsets inside the window, as FitToText sized it.
    platform::RECT text = GetScreenRect();
    text.left += GetTextOffsetX();
    text.top += GetTextOffsetY();
    SetTextRect(text);
    BuildQuads();
}

void classToolTipWin::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    if ((IsHidden(false) || parentNode == nullptr) && !force) {
        return;
    }
    // Read before the base class runs, which may clear the flag; the buffers below are handed over
    // only after a change.
    const bool wasDirty = IsNodeDirty();
    FormattedTextWin::UpdateNodeTree(parentNode, force);
    if (!wasDirty) {
        return;
    }
    SmartPtr<CMWinNode> node;
    node.Attach(GetNode());
    auto* tipNode = dynamic_cast<CToolTipWinNode*>(node.Get());
    if (tipNode == nullptr) {
        return;
    }
    // A null border buffer makes Render skip the border, so a width of 0 draws none.
    tipNode->SetBorderBuffer(m_BorderWidth != 0 ? m_BorderBuffer.Get() : nullptr);
    if (GetPainter() == nullptr) {
        tipNode->SetBuffers(m_QuadBuffer.Get(), nullptr);
        tipNode->SetPrimitiveCount(2);
    }
}

void classToolTipWin::Hide(bool /*notifyParent*/)
{
    if (!IsHidden(false)) {
        MarkHiddenQuietly();
    }
}

void classToolTipWin::BuildQuads()
{
    const platform::RECT& rect = GetScreenRect();
    const float left = float(rect.left);
    const float top = float(rect.top);
    const float right = float(rect.right);
    const float bottom = float(rect.bottom);
    UploadQuad(m_QuadBuffer.Get(), left, top, right, bottom, m_BackgroundColor);
    // The border is a larger filled quad under the background, not a frame: with a width of 3, a
    // window from 100 to 250 gets one from 97 to 253, and the 3 pixels left uncovered on each side
    // are what shows.
    const float border = float(m_BorderWidth);
    UploadQuad(m_BorderBuffer.Get(), left - border, top - border, right + border, bottom + border, m_BorderColor);
}

void classToolTipWin::SetToolTipTextStore(std::unique_ptr<CStringTableManager> store)
{
    m_TextStore = std::move(store);
}

CMWinNode* classToolTipWin::MakeNode()
{
    return new (std::nothrow) CToolTipWinNode();
}

// ---- node ----

void CToolTipWinNode::SetBorderBuffer(CVertexBufferWrapper* buffer)
{
    m_PendingBorder.Reset(buffer);
}

HRESULT CToolTipWinNode::Render(IRenderContext* /*context*/)
{
    const SMWinNodeState& s = GetDrawnState();
    CDrawManager* drawManager = GetDrawManager();
    CVertexBufferWrapper* quad = s.vertexBuffer.Get();
    if (quad == nullptr || !quad->IsLoaded() || s.primitiveCount == 0 || drawManager == nullptr) {
        return E_FAIL;
    }
    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager->GetRenderer());
    if (!renderer) {
        return E_FAIL;
    }
    CRenderStateManager* states = GetRenderStateManager();
    // Each successful push is remembered so that restore undoes exactly those, in reverse order.
    const bool depthPushed = states != nullptr && SUCCEEDED(states->PushRenderState(GFXRS_ZWRITEENABLE, 0));
    const bool lightingPushed = states != nullptr && SUCCEEDED(states->PushRenderState(GFXRS_LIGHTING, 0));
    const auto restore = [&]() {
        if (lightingPushed) {
            states->PopRenderState(GFXRS_LIGHTING);
        }
        if (depthPushed) {
            states->PopRenderState(GFXRS_ZWRITEENABLE);
        }
    };
    SmartPtr<CInputLayoutWrapper> layout;
    layout.Attach(GetTextureTileInputLayout());
    // A layout that is not loaded yet skips this drawing without reporting an error; the pushed
    // states still have to be undone.
    if (!layout || !layout->IsLoaded()) {
        restore();
        return S_OK;
    }
    // What was batched before lies under the tooltip, and so does the text
    // queued by the deeper windows below it: the tooltip covers both.
    if (CMWinStripEngine* strips = GetMWinStripEngine()) {
        strips->Flush(true);
        CDeferredTextRenderer* text = GetDeferredTextRenderer();
        if (text != nullptr && text->HasDeeperOverlap(s.screenRect, strips->GetDepth())) {
            text->RenderText();
            text->BeginFrame();
        }
    }
    drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
    drawManager->SetInputLayout(layout.Get());
    HRESULT hr = S_OK;
    // Drawn before the background, which then covers all but its edges. A border that is not
    // loaded is left out and the rest is still drawn.
    CVertexBufferWrapper* border = m_DrawnBorder.Get();
    if (border != nullptr && border->IsLoaded()) {
        drawManager->SetVertexBuffer(0, border, 0, TEXTURE_TILE_VERTEX_BYTES);
        hr = drawManager->DrawScreenSpace(2, 0, nullptr, nullptr, false);
    }
    drawManager->SetVertexBuffer(0, quad, 0, TEXTURE_TILE_VERTEX_BYTES);
    const HRESULT quadResult = drawManager->DrawScreenSpace(s.primitiveCount, 0, s.texture.Get(), nullptr, false);
    if (SUCCEEDED(hr)) {
        hr = quadResult;
    }
    if (s.textSprite) {
        QueueText();
    }
    restore();
    return hr;
}

void CToolTipWinNode::OnDrawTreeHandedOver()
{
    CFormattedTextWinNode::OnDrawTreeHandedOver();
    // The lock guards the published slot, which the hand-over writes and the swap-in reads; Render
    // uses m_DrawnBorder without it.
    std::lock_guard<std::mutex> hold(m_BorderLock);
    m_PublishedBorder = m_PendingBorder;
}

void CToolTipWinNode::OnDrawTreeSwappedIn()
{
    CFormattedTextWinNode::OnDrawTreeSwappedIn();
    std::lock_guard<std::mutex> hold(m_BorderLock);
    m_DrawnBorder = m_PublishedBorder;
}

// ---- the generic window ----

classToolTipWin* CreateGenericToolTipWindow(const char* tipsPattern, const char* fontName)
{
    // The store is filled before the anchor check; if no anchor exists it is dropped and an
    // earlier window stays as it was.
    auto store = std::make_unique<CStringTableManager>();
    if (HasTipsFiles(tipsPattern)) {
        store->LoadDirectory(tipsPattern);
    }
    MWin* anchor = MWin::GetAnchorWindow();
    if (anchor == nullptr) {
        EchoDebugMessage("ERROR: CreateGenericToolTipWindow: no anchor window, no tooltip window made");
        return nullptr;
    }
    // The old window's destructor clears the global pointer, unregisters the window and frees its
    // text store, so pointers from GetToolTipTextStore end here.
    if (g_GenericToolTipWindow != nullptr) {
        delete g_GenericToolTipWindow;
    }
    auto* window = new classToolTipWin(anchor, classToolTipWin::GENERIC_CONTROL_ID);
    window->SetToolTipTextStore(std::move(store));
    window->SetFontName(fontName != nullptr ? fontName : "");
    window->SetTextColor(0xFF000000u);
    window->SetBackgroundColor(0xFFFFFFFFu);
    window->SetBorderColor(0xFF000000u);
    window->SetBorderWidth(3);
    // Colours and border width are baked into the vertices, so the quads are built once those are
    // set.
    window->BuildQuads();
    g_GenericToolTipWindow = window;
    return window;
}

classToolTipWin* GetGenericToolTipWindow()
{
    return g_GenericToolTipWindow;
}

void ForgetGenericToolTipWindow()
{
    // Forgets without deleting, since the window tree owns the window; afterwards
    // GetToolTipTextStore gives null and LoadToolTipTexts fails until a new window is made.
    g_GenericToolTipWindow = nullptr;
}

HRESULT LoadToolTipTexts(const char* tipsPattern)
{
    CStringTableManager* store = GetToolTipTextStore();
    if (store == nullptr || !HasTipsFiles(tipsPattern)) {
        return E_FAIL;
    }
    return store->LoadDirectory(tipsPattern);
}

CStringTableManager* GetToolTipTextStore()
{
    return g_GenericToolTipWindow != nullptr ? g_GenericToolTipWindow->GetToolTipTextStore() : nullptr;
}
