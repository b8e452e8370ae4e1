/*
 * Runs the script's portrait commands in two stages, so that rendering and file writing can take
 * many frames. Run checks a command and asks the generator, or takes the captured view, leaving
 * one pending entry for each file; IsWaitOver is then polled until the generator's queue is empty,
 * starts one save task for each entry and, once the tasks are done, gives the lines to print. Both
 * stages share the pending list, which a new request clears. The print command alone answers at
 * once, without a wait.
 */
#include "ShellPortraits.h"

#include "ShellBattles.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/ObjectListIterator.h"
#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/SceneNodes/PortraitGenerator.h"
#include "game/World/World.h"
#include "tools/common/ToolFrameWait.h"


namespace
{
// Portraits render one a task pass after another; a few hundred frames
// cover a long queue on a slow machine.
constexpr int32_t MAX_WAIT_FRAMES = 3000;

// The unit the word names: as "battle" names units, else the first unit
// of that name.
SmartPtr<CUnit> FindPortraitUnit(const std::string& word)
{
    SmartPtr<CUnit> unit = FindScriptUnit(word);
    if (unit) {
        return unit;
    }
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return unit;
    }
    CObjectListIterator units;
    world->GetUnitIterator(units);
    while (CUnit* candidate = units.Next()) {
        if (std::string(candidate->GetName()) == word) {
            unit = candidate;
            break;
        }
    }
    return unit;
}
} // namespace

// Run relies on this test having passed: it sends whatever is neither "print" nor "capture" to Ask
// and does not look at the words of "print" again.
bool CShellPortraits::IsPortraitCommand(const SScriptCommand& command)
{
    // A command flagged as input is left alone, even when its name matches one below.
    if (command.input) {
        return false;
    }
    if (command.name == "portrait" || command.name == "capture") {
        return true;
    }
    return command.name == "print" && command.words.size() == 1 && command.words[0] == "portraits";
}

bool CShellPortraits::Run(const SScriptCommand& command, std::vector<std::string>& linesOut,
                          std::string& errorOut)
{
    if (command.name == "print") {
        Print(linesOut);
        return true;
    }
    if (command.name == "capture") {
        return Capture(command, errorOut);
    }
    return Ask(command, errorOut);
}

std::string CShellPortraits::PicturePath(const std::string& file) const
{
    // With the prefix "out/run", "hero" goes to the picture path made for that prefix, while
    // "/tmp/hero.png" holds a slash and stays as written. Without a prefix every name is used as
    // it stands.
    return file.find('/') == std::string::npos && !m_PngPrefix.empty()
               ? CToolFrameWait::MakePicturePath(m_PngPrefix, file)
               : file;
}

bool CShellPortraits::Capture(const SScriptCommand& command, std::string& errorOut)
{
    if (command.words.size() != 1) {
        errorOut = "capture takes a file";
        return false;
    }
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(GetFullscreenBackgroundTexture());
    if (!texture) {
        errorOut = "capture: no game view was captured";
        return false;
    }
    const STextureDescription& description = texture->GetDescription();
    const std::string name =
        "capture " + std::to_string(description.width) + "x" + std::to_string(description.height);
    // A wait that timed out or a file that failed leaves its entries behind; they must not be
    // written again with this one.
    m_Pending.clear();
    // No save task yet: IsWaitOver makes it, so a capture too is written only after the
    // generator's queue has emptied.
    m_Pending.push_back({name, command.words[0], PicturePath(command.words[0]), texture, nullptr});
    m_Waiting = true;
    m_WaitFrames = 0;
    return true;
}

bool CShellPortraits::Ask(const SScriptCommand& command, std::string& errorOut)
{
    if (!IsPortraitGeneratorInitialized()) {
        errorOut = "portrait: the portrait generator is not running";
        return false;
    }
    // Zero words pass as well, since 0 % 2 is 0: nothing is asked for, and the command just waits
    // until the generator is idle.
    if (command.words.size() % 2 != 0) {
        errorOut = "portrait takes pairs of a unit or unit type and a file";
        return false;
    }
    m_Pending.clear();
    for (size_t i = 0; i + 1 < command.words.size(); i += 2) {
        const std::string& what = command.words[i];
        std::string name;
        int asked = 0;
        // A type's name first: a word the unit look-up cannot read names unit 0.
        if (CUnitType* type = FindUnitTypeByName(what.c_str())) {
            // Without a world the portrait is asked for as player 0's.
            const CWorld* world = GetWorld();
            asked = GeneratePortraitForUnitType(type, world != nullptr ? world->LocalPlayerIndex : 0, 0, name);
            // Gives back the look-up's reference; the type must not be used after this.
            type->Release();
        } else if (SmartPtr<CUnit> unit = FindPortraitUnit(what)) {
            asked = GeneratePortraitIfNeeded(unit.Get(), name, 0);
        } else {
            errorOut = "portrait: no unit or unit type " + what;
            return false;
        }
        SmartPtr<CTextureWrapper> texture;
        // The texture is looked up by the name the request filled in, right after asking. It is
        // held from now on, though its picture may be rendered only on a later frame.
        texture.Attach(PortraitGenerator::FindPortraitTexture(name.c_str()));
        if (asked == 0 || !texture) {
            errorOut = "portrait: the generator made no portrait of " + what;
            return false;
        }
        const std::string& file = command.words[i + 1];
        m_Pending.push_back({name, file, PicturePath(file), texture, nullptr});
    }
    // Reached only when every pair was accepted; an error on a later pair returns before the wait
    // is started.
    m_Waiting = true;
    m_WaitFrames = 0;
    return true;
}

// True means that the wait has ended, not that it went well: a time-out or a failed write also
// returns true, with the reason in errorOut.
bool CShellPortraits::IsWaitOver(std::vector<std::string>& linesOut, std::string& errorOut)
{
    // The count goes up before the test, so calls 1 to 3000 still look at the generator and call
    // 3001 gives up. The limit covers rendering and saving together.
    if (++m_WaitFrames > MAX_WAIT_FRAMES) {
        m_Waiting = false;
        errorOut = "portrait: the portraits did not render in " + std::to_string(MAX_WAIT_FRAMES) + " frames";
        return true;
    }
    if (!PortraitGenerator::IsReady() || PortraitGenerator::GetQueuedRequestCount() != 0) {
        return false;
    }
    CDrawManager* drawManager = GetDrawManager();
    bool saved = true;
    for (SPending& pending : m_Pending) {
        // Each entry gets its task once, on the first call that finds the generator idle. With no
        // draw manager the entry stays without one and is tried again on the next call, until the
        // limit.
        if (!pending.save && drawManager != nullptr) {
            pending.save = new CSaveTextureTask(pending.texture.Get(), pending.path, "shellplay");
            drawManager->AddTask(pending.save.Get());
        }
        // The loop goes on after an unfinished entry, so that all the tasks are queued in the same
        // call instead of one after another.
        saved = saved && pending.save && pending.save->IsCompleted();
    }
    if (!saved) {
        return false;
    }
    m_Waiting = false;
    for (const SPending& pending : m_Pending) {
        // Every task exists here, as the test above required it. Completed only says that the task
        // has ended; whether the file was written is asked separately. Lines of entries before a
        // failed one stay in linesOut.
        if (!pending.save->IsSaved()) {
            errorOut = "portrait: " + pending.name + " was not written to " + pending.path;
            return true;
        }
        // A capture's name already begins with its word, as in "capture 800x600", so only
        // portraits get "portrait " put in front.
        const bool captured = pending.name.rfind("capture ", 0) == 0;
        linesOut.push_back((captured ? "" : "portrait ") + pending.name + " " + pending.file);
    }
    m_Pending.clear();
    return true;
}

void CShellPortraits::Print(std::vector<std::string>& linesOut)
{
    for (const SPortraitCacheInfo& entry : PortraitGenerator::GetCacheInfo()) {
        linesOut.push_back("portrait " + entry.key + " " + entry.textureName + " keep " +
                           std::to_string(entry.keepCount));
    }
    // The ready flag and the queue count are the same two values IsWaitOver waits on.
    linesOut.push_back("portraits ready " + std::to_string(PortraitGenerator::IsReady() ? 1 : 0) + " queued " +
                       std::to_string(PortraitGenerator::GetQueuedRequestCount()) + " rendered " +
                       std::to_string(PortraitGenerator::GetStartedRequestCount()));
}
