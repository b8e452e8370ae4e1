#pragma once

#include <cstdint>
#include <string>

// Where a map saved by the map editor is entered in the game's list of maps.
// The list belongs to the map manager, which installs its registrar here
// while it exists; without one, a saved map is simply not listed until the
// next scan of the map folders.
//
// Threads: install before the map editor runs; called on the main thread.

struct SSavedMapEntry
{
    std::string displayName;     // the key of the list's entry
    std::string filePath;        // the map file written
    std::string thumbnailPath;   // beside it: the base name and "Thumb", extension ".png"
    int32_t origin = 1;          // 1: saved by the map editor
    int32_t tactical = 0;
};

using SavedMapRegistrarFn = void (*)(const SSavedMapEntry& entry);

// Null removes the registrar.
void SetSavedMapRegistrar(SavedMapRegistrarFn registrar);
// Hands the entry to the registrar; nothing without one.
void RegisterSavedMap(const SSavedMapEntry& entry);
