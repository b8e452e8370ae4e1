/*
 * Builds a text report on an effect renderer's buffers in use. One helper writes a group's heading
 * and then fetches each description through a member function pointer, so the three buffer sizes
 * share one loop. The text grows in a local string and reaches the caller's string only at the
 * end.
 */
#include "game/Shell/EffectDebugText.h"

#include "engine/IEffectRenderer.h"

#include <cstdint>
#include <cstdio>

namespace
{
constexpr uint32_t DESCRIPTIONS_PER_LINE = 8;

void AppendGroup(std::string& out, const char* title, uint32_t count, const IEffectRenderer& renderer,
                 void (IEffectRenderer::*describe)(uint32_t, std::string&) const)
{
    char line[64];
    // The count is 32 bits; "%ld" wants a long.
    std::snprintf(line, sizeof(line), "%sNum Active %s Buffers: %ld\n", out.empty() ? "" : "\n\n", title,
                  long(count));
    out += line;
    std::string description;
    for (uint32_t i = 0; i < count; ++i) {
        description.clear();
        (renderer.*describe)(i, description);
        out += description;
        // The index starts at 0, so breaks follow indices 7, 15 and so on. Ten descriptions get
        // one break, after the eighth, and the last two end without one.
        if ((i + 1) % DESCRIPTIONS_PER_LINE == 0) {
            out += '\n';
        }
    }
}
} // namespace

void FormatEffectRendererDebugText(const IEffectRenderer& renderer, std::string& out)
{
    std::string text;
    AppendGroup(text, "Large", renderer.GetLargeBuffersInUse(), renderer, &IEffectRenderer::FormatLargeBufferStatistics);
    AppendGroup(text, "Small", renderer.GetSmallBuffersInUse(), renderer, &IEffectRenderer::FormatSmallBufferStatistics);
    AppendGroup(text, "Tiny", renderer.GetTinyBuffersInUse(), renderer, &IEffectRenderer::FormatTinyBufferStatistics);
    out = "EFFECT RENDERER DEBUG:\n" + text;
}
