/*
 * Searches a fixed list of font heights, from large to small, for the first at which a window's
 * text fits the window. The constructor copies what it needs from the window, PerformTask runs the
 * search on that copy, and TakeFit hands over the font key and wrapped text. The result value is
 * stored after the strings are written, so a caller that sees Fitted finds them complete.
 */
#include "engine/UpdateDynamicFontTask.h"

#include "engine/DrawManager.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/MWin.h"
#include "engine/Renderer/GFXTypes.h"
#include "platform/font/TextLayout.h"

namespace
{
// Font heights, largest first; the last entry (0) is the face's default.
constexpr int32_t DYNAMIC_FONT_HEIGHTS[] = {-128, -112, -100, -96, -84, -72, -64, -48, -36, -28, -26,
                                            -24,  -22,  -20,  -18, -16, -14, -12, -10, -8,  0};
constexpr size_t DYNAMIC_FONT_HEIGHT_COUNT = sizeof(DYNAMIC_FONT_HEIGHTS) / sizeof(DYNAMIC_FONT_HEIGHTS[0]);
constexpr int32_t SMALLEST_FITTED_HEIGHT = -8;

// Heights are negative, so a larger number means a smaller font. A limit of -30 starts at -28, the
// first entry not below it; a limit of -200 starts at the top of the list.
size_t FirstDynamicHeight(int32_t maxHeight)
{
    if (maxHeight < DYNAMIC_FONT_HEIGHTS[0]) {
        return 0;
    }
    for (size_t index = 1; index < DYNAMIC_FONT_HEIGHT_COUNT; ++index) {
        if (DYNAMIC_FONT_HEIGHTS[index] >= maxHeight) {
            return index;
        }
    }
    return 0;
}
} // namespace

HRESULT FitDynamicFont(CFontManager& fonts, SDynamicFontFit& fit)
{
    if (fit.face.empty()) {
        return E_FAIL;
    }
    for (size_t index = FirstDynamicHeight(fit.maxHeight); index < DYNAMIC_FONT_HEIGHT_COUNT; ++index) {
        const int32_t height = DYNAMIC_FONT_HEIGHTS[index];
        std::string key;
        if (FAILED(fonts.AddFont(key, fit.face.c_str(), height, fit.bold, fit.italic, fit.antialiased, true,
                                 true))) {
            // A height whose font cannot be made is passed over and the next smaller one is tried.
            continue;
        }
        fit.fontKey = key;
        std::string wrapped;
        if (FAILED(fonts.FitTextToWidth(key, fit.text.c_str(), fit.width, wrapped))) {
            wrapped = fit.text;
        }
        // Stored before measuring, so that the last height tried remains the answer even when the
        // text does not fit at it.
        fit.fittedText = wrapped;
        GFXRect measured{0, 0, fit.width, fit.height};
        fonts.CalcTextRect(key, wrapped.c_str(), measured, fit.format | platform::DT_NOCLIP, false, nullptr);
        const bool fits = fit.width >= measured.right - measured.left && fit.height >= measured.bottom - measured.top;
        // The search ends at -8 even if the text is still too big. The entry 0 is reached only
        // when -8 gave no font or the limit was already above -8.
        if (fits || height >= SMALLEST_FITTED_HEIGHT) {
            break;
        }
    }
    return S_OK;
}

CUpdateDynamicFontTask::CUpdateDynamicFontTask(MWin* window) : m_Window(window)
{
    if (window == nullptr) {
        return;
    }
    // Read here, on the main thread, which owns the window's fields.
    const SMWinFontRecord& record = window->GetFontRecord();
    m_Fit.face = record.face;
    m_Fit.maxHeight = record.height;
    m_Fit.bold = record.bold != 0;
    m_Fit.italic = record.italic != 0;
    m_Fit.antialiased = record.antialiased != 0;
    m_Fit.width = window->GetWidth();
    m_Fit.height = window->GetHeight();
    m_Fit.format = uint32_t(window->GetTextFormatFlags());
    m_Fit.text = window->GetText();
}

bool CUpdateDynamicFontTask::PerformTask()
{
    // The use lasts only for this if statement, so the window is let go before the fitting starts.
    if (CMWinHandle::CUse use(m_Window); use.Get() == nullptr) {
        m_Result.store(EResult::None);
        return true;
    }
    // Fitted without the window held: fonts take locks of their own.
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    if (fonts == nullptr || FAILED(FitDynamicFont(*fonts, m_Fit))) {
        m_Result.store(EResult::None);
        return true;
    }
    m_Result.store(EResult::Fitted);
    return true;
}

CUpdateDynamicFontTask::EResult CUpdateDynamicFontTask::TakeFit(std::string& fontKey, std::string& fittedText) const
{
    const EResult result = m_Result.load();
    // With any other result both strings are left as the caller passed them.
    if (result == EResult::Fitted) {
        fontKey = m_Fit.fontKey;
        fittedText = m_Fit.fittedText;
    }
    return result;
}
