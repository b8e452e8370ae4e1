#pragma once

#include "engine/DrawManagerTask.h"
#include "engine/GUI/MWinHandle.h"
#include "platform/os/HResult.h"

#include <atomic>
#include <cstdint>
#include <string>

class CFontManager;
class MWin;

// What fitting a text to its window needs of the window, and what it gives
// back: the largest font of a fixed table of heights (-128 .. -8) not above
// the window's asked height at which the text, wrapped to the width, fits.
struct SDynamicFontFit
{
    std::string face;
    int32_t maxHeight = 0;     // the window's font height (negative: character height)
    bool bold = false;
    bool italic = false;
    bool antialiased = false;
    int32_t width = 0;         // the window's size in pixels
    int32_t height = 0;
    uint32_t format = 0;       // the window's DrawText flags
    std::string text;

    // Out: the font chosen and the wrapped text.
    std::string fontKey;
    std::string fittedText;
};

// Walks the height table from the first entry not below maxHeight (entry 0,
// -128, when none is or maxHeight is below -128) to smaller heights until
// the wrapped text, measured with the format plus DT_NOCLIP, fits the width
// and height, or the height is -8 or above. Fonts are added (created at
// once) through the manager. S_OK; E_FAIL for an empty face.
HRESULT FitDynamicFont(CFontManager& fonts, SDynamicFontFit& fit);

// Fits a dynamic-font window's text by font size where the draw manager
// performs its tasks (the graphics thread when there is one) and keeps the
// font's key and the wrapped text for the window's owner to take on the
// main thread, which owns the window's fields. Always completes; a null
// window, or one deleted before the task runs, completes with no result.
class CUpdateDynamicFontTask : public CDrawManagerTask
{
public:
    enum class EResult
    {
        Pending,   // not performed yet
        Fitted,    // the key and text are given
        None,      // performed with nothing to give
    };

    // Takes the window's font, size, format and text now (main thread) and
    // holds the window by a handle.
    explicit CUpdateDynamicFontTask(MWin* window);

    const char* GetTaskName() const override { return "UpdateDynamicFontTask"; }
    bool PerformTask() override;

    // Any thread, once Fitted: the font key and the fitted text.
    EResult TakeFit(std::string& fontKey, std::string& fittedText) const;

private:
    CMWinHandle m_Window;
    SDynamicFontFit m_Fit;
    std::atomic<EResult> m_Result{EResult::Pending};
};
