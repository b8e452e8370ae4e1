/*
 * Turns four key presses into calls on the particle editor window. The constant table pairs a key
 * and its modifiers with a command number and closes with an end row; the callback receives such a
 * number and runs the matching method on the window behind the global pointer.
 */
#include "game/Editors/ParticleEditor/ParticleEditorKeys.h"

#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"

namespace
{
constexpr int32_t PARTICLE_EDITOR_KEY_NONE = 0;
constexpr int32_t PARTICLE_EDITOR_KEY_CTRL = 0x4000;
// The shell's own codes; the rest are virtual-key codes.
constexpr int32_t PARTICLE_EDITOR_KEY_ENTER = 271;
constexpr int32_t PARTICLE_EDITOR_KEY_DELETE = 270;

constexpr SKeyBinding ParticleEditorKey(int32_t key, int32_t modifiers, int32_t command)
{
    return SKeyBinding{key, modifiers, command, 1, 0};
}

constexpr SKeyBinding PARTICLE_EDITOR_KEYS[] = {
    ParticleEditorKey(' ', PARTICLE_EDITOR_KEY_NONE, ParticleEditorKeyCommand::PLAY),
    ParticleEditorKey(PARTICLE_EDITOR_KEY_ENTER, PARTICLE_EDITOR_KEY_NONE, ParticleEditorKeyCommand::TOGGLE_PAUSE),
    ParticleEditorKey('D', PARTICLE_EDITOR_KEY_CTRL, ParticleEditorKeyCommand::DUPLICATE_SELECTED),
    ParticleEditorKey(PARTICLE_EDITOR_KEY_DELETE, PARTICLE_EDITOR_KEY_NONE,
                      ParticleEditorKeyCommand::REMOVE_SELECTED),
    SKeyBinding{0, 0, 0, KEY_BINDING_END, 0},
};
// The extra one is the end row: 4 bindings + 1 = 5 rows. Adding a binding without raising the
// count stops the build here.
static_assert(sizeof(PARTICLE_EDITOR_KEYS) / sizeof(PARTICLE_EDITOR_KEYS[0]) == PARTICLE_EDITOR_KEY_COUNT + 1);
} // namespace

const SKeyBinding* GetParticleEditorKeys()
{
    return PARTICLE_EDITOR_KEYS;
}

int ParticleEditorKeyCallback(void* /*userData*/, int32_t command, intptr_t state)
{
    // Read afresh on every call, because the window's destructor clears the pointer.
    CParticleEditorWnd* editor = g_pParticleEditorWnd;
    // A hidden editor must not take another screen's keys (Enter, Delete).
    if (state != 1 || editor == nullptr || editor->IsHidden(false)) {
        return 0;
    }
    switch (command) {
    case ParticleEditorKeyCommand::PLAY:
        editor->PlayPreview();
        return 1;
    case ParticleEditorKeyCommand::TOGGLE_PAUSE:
        editor->TogglePause();
        return 1;
    case ParticleEditorKeyCommand::DUPLICATE_SELECTED:
        editor->DuplicateSelected();
        return 1;
    case ParticleEditorKeyCommand::REMOVE_SELECTED:
        editor->RemoveSelected();
        return 1;
    default:
        // An unknown command counts as not acted on, the same answer a hidden editor gives.
        return 0;
    }
}
