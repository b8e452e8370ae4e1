#pragma once

#include "engine/KeyMapManager.h"

#include <cstddef>
#include <cstdint>

// The particle editor's keyboard: the key set "ParticleEditorKeys" the
// editor registers when it initialises, and the callback that hands a
// command to the editor window. A binding's modifiers must equal the keys
// held. Every binding answers the keyboard (event mask 1) and holds no state
// bits.
//
// Threads: main thread (the key-map manager's dispatch).

namespace ParticleEditorKeyCommand
{
// Delete.
constexpr int32_t REMOVE_SELECTED = 0;
// Ctrl+D.
constexpr int32_t DUPLICATE_SELECTED = 1;
// Space.
constexpr int32_t PLAY = 2;
// Enter.
constexpr int32_t TOGGLE_PAUSE = 3;
} // namespace ParticleEditorKeyCommand

constexpr const char* PARTICLE_EDITOR_KEY_SET_NAME = "ParticleEditorKeys";
constexpr size_t PARTICLE_EDITOR_KEY_COUNT = 4;

// The four bindings in their stored order, then the end row; static.
const SKeyBinding* GetParticleEditorKeys();

// The key set's callback (the user data is not used): acts only for a
// press (state 1) while the particle editor window exists and shows.
// Answers 1 when the command was acted on, else 0.
int ParticleEditorKeyCallback(void* userData, int32_t command, intptr_t state);
