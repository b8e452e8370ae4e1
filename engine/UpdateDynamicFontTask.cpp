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
            continue;
        }
        fit.fontKey = key;
        std::string wrapped;
        if (FAILED(fonts.FitTextToWidth(key, fit.text.c_str(), fit.width, wrapped))) {
            wrapped = fit.text;
        }
        fit.fittedText = wrapped;
        GFXRect measured{0, 0, fit.width, fit.height};
        fonts.CalcTextRect(key, wrapped.c_str(), measured, fit.format | platform::DT_NOCLIP, false, nullptr);
        const bool fits = fit.width >= measured.right - measured.left && fit.height >= measured.bottom - measured.top;
        if (fits || height >= SMALLEST_FITTED_HEIGHT) {
            break;
        }
    }
    return S_OK;
}

CUpdateDynamicFontTask::CUpdateDynamicFontTask(MWin* window) : m_Window(window) {}

bool CUpdateDynamicFontTask::PerformTask()
{
    if (m_Window == nullptr) {
        return true;
    }
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    if (fonts == nullptr) {
        return true;
    }
    const SMWinFontRecord& record = m_Window->GetFontRecord();
    SDynamicFontFit fit;
    fit.face = record.face;
    fit.maxHeight = record.height;
    fit.bold = record.bold != 0;
    fit.italic = record.italic != 0;
    fit.antialiased = record.antialiased != 0;
    fit.width = m_Window->GetWidth();
    fit.height = m_Window->GetHeight();
    fit.format = uint32_t(m_Window->GetTextFormatFlags());
    fit.text = m_Window->GetText();
    if (SUCCEEDED(FitDynamicFont(*fonts, fit))) {
        m_Window->SetFontName(fit.fontKey.c_str());
        m_Window->SetFullText(fit.fittedText.c_str());
    }
    return true;
}
