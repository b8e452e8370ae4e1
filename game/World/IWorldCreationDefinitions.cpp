#include "game/World/IWorldCreationDefinitions.h"

namespace
{
// Knows no difficulty level and no string table.
class CNoWorldCreationDefinitions : public IWorldCreationDefinitions
{
};

CNoWorldCreationDefinitions g_NoWorldCreationDefinitions;
IWorldCreationDefinitions* g_WorldCreationDefinitions = nullptr;
} // namespace

const char* IWorldCreationDefinitions::FindAIDifficultyName(const char*) const
{
    return nullptr;
}

const char* IWorldCreationDefinitions::GetAIDifficultyNameByIndex(int32_t) const
{
    return nullptr;
}

float IWorldCreationDefinitions::GetAIDifficultyStartingGoldFactor(const char*) const
{
    return 1.0f;
}

const char* IWorldCreationDefinitions::GetStringTableText(const char*, const char* key) const
{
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
