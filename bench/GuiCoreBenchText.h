/*
 * Builds one repeatable text and times two ways of breaking it at 400 units wide, one that
 * measures and one that returns the wrapped string. Each benchmark makes its own font fixture,
 * which installs a null adapter factory and a global draw manager and takes both away again when
 * the benchmark returns. A missing font ends the benchmark with an error before any timing; line
 * counts are worked out after the loop.
 */
#pragma once

// Text (GuiCoreBenchText.h): CalcTextRect (word break) and WrapToWidth on
// texts of 10,000 characters, measured with the width table of a real
// DejaVu Sans font made on the null device; in µs, with the lines measured
// per text.

#include "bench/BenchNullDrawManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontWrapper.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/GFXTypes.h"
#include "platform/gfx/NullGfxAdapter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr size_t GUI_BENCH_TEXT_LENGTH = 10000;
constexpr int32_t GUI_BENCH_TEXT_WIDTH = 400;

// Words of 2 to 11 letters, a few accented, with now and then a line feed.
std::string MakeBenchText()
{
    static const char* const words[] = {"of",        "the",  "Sundermoor", "caf\xC3\xA9", "river",
                                        "ancient",   "gold", "mountains",  "\xC3\xA9lan", "towers",
                                        "adventure", "sea"};
    std::string text;
    size_t next = 0;
    while (text.size() < GUI_BENCH_TEXT_LENGTH) {
        text += words[next % (sizeof(words) / sizeof(words[0]))];
        text += (next % 37 == 36) ? "\n" : " ";
        // Steps through a fixed pseudo-random sequence, so each run gets the same text: next goes
        // 0, 3, 24, 171, then 1200 % 1009 = 191, which picks words 0, 3, 0, 3 and 11.
        next = next * 7 + 3;
        next %= 1009;
    }
    // The last word usually overshoots, so the text is cut to exactly 10,000 bytes; an accented
    // letter takes two of them.
    text.resize(GUI_BENCH_TEXT_LENGTH);
    return text;
}

// The draw manager over the null device with the default font made.
class CGuiBenchFonts
{
public:
    CGuiBenchFonts()
    {
        s_Adapter = new platform::CNullGfxAdapter();
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            // Each adapter handed out carries its own reference; the fixture keeps the first one
            // until its destructor.
            s_Adapter->AddRef();
            return s_Adapter;
        });
        SetDrawManager(&m_DrawManager);
        bool windowed = true;
        uint32_t samples = 0;
        if (FAILED(m_DrawManager.Initialize(nullptr, 1024, 768, windowed, samples))) {
            return;
        }
        CFontManager* fonts = m_DrawManager.GetFontManager();
        std::string family;
        std::string key;
        if (fonts->RegisterFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", family) &&
            SUCCEEDED(fonts->AddFont(key, family.c_str(), -13, false, false, true, true, true))) {
            m_Font.Attach(fonts->FindFont(key));
        }
    }

    ~CGuiBenchFonts()
    {
        // The font has to go before the draw manager shuts down; left to member destruction, it
        // would outlive Uninitialize.
        m_Font.Reset();
        m_DrawManager.Uninitialize();
        SetDrawManager(nullptr);
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        s_Adapter->Release();
        s_Adapter = nullptr;
    }

    // Null when the font could not be made (fonts-dejavu-core missing).
    CFontWrapper* GetFont() const { return m_Font.Get(); }

private:
    // Static because the factory lambda captures nothing. Only one fixture may live at a time, as
    // a second would overwrite this pointer.
    inline static platform::CNullGfxAdapter* s_Adapter = nullptr;
    CBenchNullDrawManager m_DrawManager;
    SmartPtr<CFontWrapper> m_Font;
};

void BM_GuiCalcTextRect10000(benchmark::State& state)
{
    CGuiBenchFonts fonts;
    CFontWrapper* font = fonts.GetFont();
    if (font == nullptr) {
        state.SkipWithError("no DejaVu Sans font (install fonts-dejavu-core)");
        return;
    }
    const std::string text = MakeBenchText();
    int32_t height = 0;
    for (auto _ : state) {
        // Made anew so every pass starts from the same bounds, with a height of 1,048,576 that
        // leaves the text ample room.
        GFXRect rect{0, 0, GUI_BENCH_TEXT_WIDTH, 1 << 20};
        height = font->CalcTextRect(text.c_str(), rect, 0x10, -1);
        benchmark::DoNotOptimize(height);
    }
    // Whole lines from the last pass's height, for example 3000 / 15 = 200; the max keeps a line
    // height of 0 from dividing by zero.
    state.counters["lines"] = double(height / std::max(1, font->GetLineHeight()));
}
BENCHMARK(BM_GuiCalcTextRect10000)->Unit(benchmark::kMicrosecond);

void BM_GuiWrapToWidth10000(benchmark::State& state)
{
    CGuiBenchFonts fonts;
    CFontWrapper* font = fonts.GetFont();
    if (font == nullptr) {
        state.SkipWithError("no DejaVu Sans font (install fonts-dejavu-core)");
        return;
    }
    const std::string text = MakeBenchText();
    std::string wrapped;
    for (auto _ : state) {
        const HRESULT hr = font->WrapToWidth(text.c_str(), GUI_BENCH_TEXT_WIDTH, wrapped);
        benchmark::DoNotOptimize(hr);
        benchmark::DoNotOptimize(wrapped.data());
    }
    // Line feeds separate lines, so two of them mean three lines.
    size_t lines = 1;
    for (char c : wrapped) {
        lines += c == '\n' ? 1 : 0;
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_GuiWrapToWidth10000)->Unit(benchmark::kMicrosecond);
} // namespace
