#pragma once

#include "engine/GUI/EditFieldWin.h"

// The resource release of the dialogs that keep their payload in a member of
// their own (the name box, the password dialog): the window's one reference
// on the payload goes and the member is nulled, then the edit-field window
// releases its own resources. A window without a payload releases only the
// latter.
//
// Threads: main thread.
template <class TPayload>
void ReleaseHeldPayloadResources(classEditFieldWin& window, TPayload*& held)
{
    if (held != nullptr) {
        TPayload* payload = held;
        held = nullptr;
        payload->Release();
    }
    window.classEditFieldWin::ReleaseResources();
}
