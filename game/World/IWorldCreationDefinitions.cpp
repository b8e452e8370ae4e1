/*
 * Answers questions about difficulty levels from the loaded definitions and hands each text key
 * back as its own text. Each level lookup takes a reference, reads one value and gives the
 * reference back. Callers reach these answers through the getter, which picks the installed object
 * or a static default.
 */
#include "game/World/IWorldCreationDefinitions.h"

#include "game/AI/AIDifficultyLevel.h"

namespace
{
// The loaded difficulty levels and no string table.
class CNoWorldCreationDefinitions : public IWorldCreationDefinitions
{
};

CNoWorldCreationDefinitions g_NoWorldCreationDefinitions;
IWorldCreationDefinitions* g_WorldCreationDefinitions = nullptr;
} // namespace

// The level's name stays valid while the list holds the level, which is as
// long as the definitions are loaded.
const char* IWorldCreationDefinitions::FindAIDifficultyName(const char* name) const
{
    CAIDifficultyLevel* level = FindAIDifficultyLevelByName(name);
    if (level == nullptr) {
        return nullptr;
    }
    const char* internalName = level->GetInternalName();
    // The lookup hands over a reference, so the found path must give it back or the level leaks.
    level->Release();
    return internalName;
}

const char* IWorldCreationDefinitions::GetAIDifficultyNameByIndex(int32_t index) const
{
    CAIDifficultyLevel* level = GetAIDifficultyLevelByIndex(index);
    if (level == nullptr) {
        return nullptr;
    }
    const char* internalName = level->GetInternalName();
    level->Release();
    return internalName;
}

float IWorldCreationDefinitions::GetAIDifficultyStartingGoldFactor(const char* difficultyName) const
{
    CAIDifficultyLevel* level = FindAIDifficultyLevelByName(difficultyName);
    if (level == nullptr) {
        return 1.0f;
    }
    // Copied out first, since the level may not be touched after Release.
    const float factor = level->GetStartingFundsRatio();
    level->Release();
    return factor;
}

const char* IWorldCreationDefinitions::GetStringTableText(const char*, const char* key) const
{
    // The table is ignored. The result is the caller's own pointer, valid only as long as the
    // caller's string.
    return key != nullptr ? key : "";
}

void SetWorldCreationDefinitions(IWorldCreationDefinitions* definitions)
{
    g_WorldCreationDefinitions = definitions;
}

const IWorldCreationDefinitions& GetWorldCreationDefinitions()
{
    return g_WorldCreationDefinitions != nullptr ? *g_WorldCreationDefinitions : g_NoWorldCreationDefinitions;
}
