#include "game/Defs/Faction.h"

#include <new>

CFaction::CFaction(const CFactionConfig& definition) : CFactionConfig(definition)
{
    // Held by its player only: freed at the last release.
    SetKeepAlive(0);
}

CFaction::~CFaction() = default;

CFaction* CreateFactionFromConfig(const CFactionConfig* definition)
{
    if (definition == nullptr) {
        return nullptr;
    }
    CFaction* faction = new (std::nothrow) CFaction(*definition);
    if (faction != nullptr) {
        faction->AddRef();
    }
    return faction;
}
