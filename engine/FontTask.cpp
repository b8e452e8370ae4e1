/*
 * Makes the device object for one font and falls back to the default font's object when that
 * fails. The constructor takes a reference that the destructor drops, so the font stays alive as
 * long as the task does. PerformTask returns true on every path, failure included.
 */
#include "engine/FontTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontWrapper.h"
#include "engine/Renderer/IGFXFont.h"

CFontTask::CFontTask(CFontWrapper* font, int32_t smoothing, CFontManager* fonts)
    : m_Font(font), m_Smoothing(smoothing), m_Fonts(fonts)
{
    if (m_Font != nullptr) {
        m_Font->AddRef();
    }
}

CFontTask::~CFontTask()
{
    if (m_Font != nullptr) {
        m_Font->Release();
    }
}

bool CFontTask::PerformTask()
{
    if (m_Font == nullptr) {
        return true;
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IGFXFont> object;
    if (drawManager != nullptr) {
        IGFXFont* made = nullptr;
        if (SUCCEEDED(drawManager->CreateFont(m_Font->GetDesc(), &made))) {
            object.Attach(made);
        }
    }
    if (object) {
        // A non-null object implies a non-null drawManager. The fade comes before SetFontObject,
        // so the font is not given unfaded glyphs.
        if (m_Smoothing != 0) {
            drawManager->FadeFontGlyphs(object.Get());
        }
        m_Font->SetFontObject(object.Get());
        EchoDebugMessage("Loaded font %s ", m_Font->GetKey().c_str());
        return true;
    }
    EchoDebugMessage("Failed to load font %s , substituting default font", m_Font->GetKey().c_str());
    CFontManager* fonts = m_Fonts != nullptr ? m_Fonts : drawManager != nullptr ? drawManager->GetFontManager()
                                                                                : nullptr;
    if (fonts != nullptr) {
        SmartPtr<CFontWrapper> fallback;
        fallback.Attach(fonts->FindFont(fonts->GetDefaultFontKey()));
        // When the font that failed is itself the default, there is nothing to borrow and its
        // object is left as it was.
        if (fallback && fallback.Get() != m_Font) {
            SmartPtr<IGFXFont> shared;
            shared.Attach(fallback->GetFontObject());
            m_Font->SetFontObject(shared.Get());
        }
    }
    return true;
}
