/*
 * Shows one picture through the window's painter and keeps its name, so that setting the same
 * picture again does not load it again. A new picture, by file or by texture, empties the painter,
 * restores its rectangle, adds the image and then applies alpha, tint and source rectangle. Those
 * settings are stored in the frame, and the source rectangle reaches the painter only on such a
 * load, so it has to be set before the picture.
 */
#include "engine/GUI/EditFieldFrame.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/MemManager.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/Handles/TextureWrapper.h"

classEFFrame::classEFFrame(MWin* parent) : MWin(parent)
{
    SetMessageCallback(&classEFFrame::FrameCallback);
}

classEFFrame::~classEFFrame()
{
    void* block = GetPoolBlock();
    if (block != nullptr) {
        classEditFieldWin::GetEditFieldsPool().Free(&block);
        // Cleared so that the MWin destructor, which runs next, finds no freed block.
        SetPoolBlock(nullptr);
    }
}

void classEFFrame::SetPixelHitTest(bool on)
{
    MWin::SetPixelHitTest(on);
    if (GetControlType() == LAYOUT_TYPE_PICTURE_FRAME && GetPainter() != nullptr) {
        GetPainter()->SetLoadOption(on ? 1u : 0u);
    }
}

void classEFFrame::SetTintColorRGB(int32_t r, int32_t g, int32_t b)
{
    if (IsTintEnabled() && GetPainter() != nullptr) {
        // Each component keeps its low 8 bits, so -1 becomes 255.
        GetPainter()->SetTintARGB(uint32_t(r) & 0xFFu, uint32_t(g) & 0xFFu, uint32_t(b) & 0xFFu, m_Alpha);
        SetNodeDirty();
    }
    // Runs even with tint off. A child that is itself a frame repeats this for its own children,
    // using its own alpha.
    for (uint32_t i = 0, count = GetChildCount(); i < count; ++i) {
        if (MWin* child = GetChildAt(i)) {
            child->SetTintColorRGB(r, g, b);
        }
    }
}

void classEFFrame::SetTintColorPacked(uint32_t rgb)
{
    // 0xFF8040 gives 255, 128 and 64. The top byte is dropped, as the alpha comes from m_Alpha.
    SetTintColorRGB(int32_t((rgb >> 16) & 0xFFu), int32_t((rgb >> 8) & 0xFFu), int32_t(rgb & 0xFFu));
}

void classEFFrame::SetPictureFile(const char* file)
{
    CTexturePainter* painter = GetPainter();
    if (file == nullptr) {
        if (painter != nullptr) {
            painter->SetSourceName("");
            painter->SetImageFile("");
            painter->Reset();
        }
        // With the name gone, the same file counts as new next time and is loaded again.
        m_PictureFile.clear();
        SetNodeDirty();
        return;
    }
    if (m_PictureFile != file) {
        m_PictureFile = file;
        SetNodeDirty();
        if (painter == nullptr) {
            DebugMessage("SetPictureFrame ver 1: TexturePainter is NULL. File: %s", file);
        } else {
            painter->SetSourceName("");
            painter->SetImageFile("");
            painter->Reset();
            ResetPainterRect();
            painter->AddState(file, LAYOUT_STATE_NORMAL, 0);
            ApplyPainterSettings();
        }
    }
    // Also reached when the name is unchanged, so setting the same picture still returns the frame
    // to its normal image.
    SetImageState(IMAGE_NORMAL);
}

void classEFFrame::SetPictureTexture(CTextureWrapper* texture, bool clearName)
{
    // Without a stored name, the comparison below finds a texture of the same name new and gives
    // it to the painter again.
    if (clearName) {
        m_PictureFile.clear();
    }
    if (texture == nullptr) {
        SetPictureFile(nullptr);
        return;
    }
    // Holds the texture until the Release at the end, whatever the painter lets go of in its
    // reset.
    texture->AddRef();
    const std::string name = texture->GetName();
    if (m_PictureFile != name) {
        m_PictureFile = name;
        SetNodeDirty();
        CTexturePainter* painter = GetPainter();
        if (painter == nullptr) {
            DebugMessage("SetPictureFrame ver 2: TexturePainter is NULL. File: %s", name.c_str());
        } else {
            painter->SetSourceName("");
            painter->SetImageFile("");
            painter->Reset();
            ResetPainterRect();
            painter->AddStateTexture(texture, LAYOUT_STATE_NORMAL, 0);
            ApplyPainterSettings();
        }
    }
    SetImageState(IMAGE_NORMAL);
    texture->Release();
}

void classEFFrame::SetSourceRect(const int32_t* rect)
{
    m_SourceRectEnabled = rect != nullptr;
    if (rect != nullptr) {
        for (int i = 0; i < 4; ++i) {
            m_SourceRect[i] = rect[i];
        }
    }
}

intptr_t classEFFrame::FrameCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    return window != nullptr ? NotifyParent(window, message, param, data) : 0;
}

void classEFFrame::ApplyPainterSettings()
{
    // Used without a null test, as in ResetPainterRect: callers must have checked the painter
    // first.
    CTexturePainter* painter = GetPainter();
    painter->SetAlpha(m_Alpha);
    if (IsTintEnabled()) {
        painter->SetTint(GetTintColor(), false);
    }
    if (m_SourceRectEnabled) {
        const GFXRect rect{m_SourceRect[0], m_SourceRect[1], m_SourceRect[2], m_SourceRect[3]};
        painter->SetTextureSubRect(&rect);
    } else {
        // Passing null explicitly keeps a cut made for an earlier picture from applying to this
        // one.
        painter->SetTextureSubRect(nullptr);
    }
}

void classEFFrame::ResetPainterRect()
{
    // The painter's reset forgot where to draw; it must know before its
    // first image asks for tiles.
    const platform::RECT& rect = GetLayoutRect();
    GetPainter()->SetRect(GFXRect{rect.left, rect.top, rect.right, rect.bottom});
}
