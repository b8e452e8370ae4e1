#pragma once

#include "engine/DrawManagerTask.h"

class CFontManager;
class CFontWrapper;

// Makes a font's object on the device from its description; with smoothing
// the glyphs of the code points 0..255 are first reworked (their edge
// alphas faded, CDrawManager::FadeFontGlyphs). Logs "Loaded font %s ", or,
// when the object cannot be made, "Failed to load font %s , substituting
// default font" and gives the font the default font's object. Always
// completes.
//
// Threads: built on the main thread (CFontManager::AddFont); performed on
// the graphics thread.
class CFontTask : public CDrawManagerTask
{
public:
    // Holds a reference to the font; null completes at once. fonts: the
    // manager whose default font stands in on failure (borrowed; it outlives
    // its tasks); null: the draw manager's.
    CFontTask(CFontWrapper* font, int32_t smoothing, CFontManager* fonts = nullptr);
    ~CFontTask() override;

    const char* GetTaskName() const override { return "FontTask"; }
    bool PerformTask() override;

private:
    CFontWrapper* m_Font;    // one reference
    int32_t m_Smoothing;
    CFontManager* m_Fonts;   // borrowed
};
