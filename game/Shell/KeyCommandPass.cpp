#include "game/Shell/KeyCommandPass.h"

#include "engine/Core/DebugLog.h"
#include "game/World/SaveWriteHold.h"
#include "game/World/World.h"

#include <utility>
#include <vector>

namespace
{
struct SHeldKeyCommand
{
    std::function<int32_t()> command;
    // The world the key was pressed in: a command for an ended game must not
    // act on the next one.
    const CWorld* world = nullptr;
};

std::vector<SHeldKeyCommand> g_HeldKeyCommands;
} // namespace

int32_t RunKeyCommandInWorldPass(std::function<int32_t()> command)
{
    if (!command) {
        return 0;
    }
    const CWorldUpdatePass pass;
    // Commands held before this one go first, so keys act in the order
    // pressed.
    if (pass.IsOpen() && g_HeldKeyCommands.empty()) {
        return command();
    }
    if (pass.IsOpen()) {
        RunHeldKeyCommands();
        return command();
    }
    g_HeldKeyCommands.push_back({std::move(command), GetWorld()});
    return 1;
}

int32_t RunHeldKeyCommands()
{
    if (g_HeldKeyCommands.empty()) {
        return 0;
    }
    const CWorldUpdatePass pass;
    if (!pass.IsOpen()) {
        return 0;
    }
    std::vector<SHeldKeyCommand> due;
    due.swap(g_HeldKeyCommands);
    int32_t ran = 0;
    for (SHeldKeyCommand& held : due) {
        if (held.world != GetWorld()) {
            EchoDebugMessage("WARNING: a key command held during a save write was dropped: its game has ended");
            continue;
        }
        held.command();
        ++ran;
    }
    return ran;
}

size_t GetHeldKeyCommandCount()
{
    return g_HeldKeyCommands.size();
}
