#pragma once

#include <string>

class IEffectRenderer;

// The shell's effect-debug text: "EFFECT RENDERER DEBUG:", then for the
// large, small and tiny buffer groups in turn the number of buffers in use
// and one description each, a line break after every eighth description of
// a group. Replaces out.
void FormatEffectRendererDebugText(const IEffectRenderer& renderer, std::string& out);
