#pragma once

#include <cstdint>
#include <span>

class classEditFieldWin;

// A layout object's name and the control id the window files it under and
// addresses it by.
struct SMapEditorControlName
{
    const char* name;
    uint32_t id;
};

// A map editor window's controls made: the names bound to their ids, the
// window's layout loaded once, the controls created and their buttons'
// messages sent to the window. With an owner, a "WARNING: " line names each
// control the layout lacks (the window goes on without it).
//
// Threads: main thread.
void MakeMapEditorControls(classEditFieldWin& window, std::span<const SMapEditorControlName> names,
                           const char* owner);
