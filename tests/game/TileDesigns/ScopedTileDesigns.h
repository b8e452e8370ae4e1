#pragma once

#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"

#include <string>
#include <vector>

// Registers plain tile designs by name for one test (each optionally with
// effect triggers of the given effect names) and unloads them again, so
// that map objects find the designs they name.
class CScopedTileDesigns
{
public:
    CScopedTileDesigns() = default;
    ~CScopedTileDesigns()
    {
        for (const std::string& name : m_Names) {
            CTileDesignManager::UnloadTileDesign(name.c_str());
        }
    }
    CScopedTileDesigns(const CScopedTileDesigns&) = delete;
    CScopedTileDesigns& operator=(const CScopedTileDesigns&) = delete;

    void Add(const std::string& name, const std::vector<std::string>& effects = {})
    {
        // Registered in place of a design of the name made before.
        CTileDesign* design = CTileDesignManager::CreateTileDesign(name.c_str(), name.c_str(), 0);
        for (const std::string& effect : effects) {
            design->AddEffectTrigger(effect.c_str(), nullptr, nullptr, 1.0f, 0, 0);
        }
        CTileDesignManager::RegisterTileDesign(design, 1);
        design->Release();
        m_Names.push_back(name);
    }

private:
    std::vector<std::string> m_Names;
};
