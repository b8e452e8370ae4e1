#pragma once

#include "ShellBattles.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <cstddef>
#include <string>
#include <vector>

// What every `raise` family reads first from a call: the world (null
// before a game), the presentation the notice goes to, the call's name
// (its first word, empty without one), how many words it has and the
// prefix of every line it prints ("raise NAME: ").
struct SShellRaiseCall
{
    CWorld* world = nullptr;
    IGamePresentation& presentation;
    std::string name;
    size_t count = 0;
    std::string prefix;
};

inline SShellRaiseCall ReadShellRaiseCall(const std::vector<std::string>& words)
{
    const std::string name = words.empty() ? std::string() : words[0];
    return {GetWorld(), GetGamePresentation(), name, words.size(), "raise " + name + ": "};
}

// The unit a call may name as its word at index: true with the unit, or
// with null when the call ends before that word; false, with errorOut set,
// when no unit answers to the word.
inline bool FindOptionalRaiseUnit(const std::vector<std::string>& words, size_t index, const std::string& prefix,
                                  SmartPtr<CUnit>& unitOut, std::string& errorOut)
{
    unitOut.Reset();
    if (index >= words.size()) {
        return true;
    }
    unitOut = FindScriptUnit(words[index]);
    if (!unitOut) {
        errorOut = prefix + "no unit " + words[index];
        return false;
    }
    return true;
}
