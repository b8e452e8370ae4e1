/*
 * Hands each saved map entry to one process-wide callback, loaded once per call so test and call
 * use the same pointer.
 */
#include "game/Map/SavedMapRegistrar.h"

#include <atomic>

namespace
{
std::atomic<SavedMapRegistrarFn> g_Registrar{nullptr};
} // namespace

void SetSavedMapRegistrar(SavedMapRegistrarFn registrar)
{
    g_Registrar.store(registrar);
}

void RegisterSavedMap(const SSavedMapEntry& entry)
{
    const SavedMapRegistrarFn registrar = g_Registrar.load();
    if (registrar != nullptr) {
        registrar(entry);
    }
}
