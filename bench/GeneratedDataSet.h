#pragma once

// Definitions written by a benchmark into four part folders of a temporary
// data folder (one file each, made by a function of the part), read on four
// loading threads or from the definition image saved from them.

#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Defs/DefinitionImage.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

inline constexpr int LOADING_THREADS = 4;

class CGeneratedDataSet
{
public:
    CGeneratedDataSet(const std::string& label, const std::string& fileName, std::string (*make)(int part))
        : m_Label(label)
    {
        m_Folder = std::filesystem::temp_directory_path().string() + "/sundermoor-" + label + "bench-" +
                   std::to_string(::getpid());
        for (int part = 0; part < LOADING_THREADS; ++part) {
            std::filesystem::create_directories(PartFolder(part));
            std::ofstream(PartFolder(part) + fileName, std::ios::binary) << make(part);
        }
        RegisterDataDefTypes();
        LoadFromXml();
        SaveDefinitionImage(m_Folder + "/Data/Data.zip", label + " bench", label + " bench");
    }

    ~CGeneratedDataSet()
    {
        UnloadAllDefinitions();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    void LoadFromXml() const
    {
        UnloadAllDefinitions();
        CDefinitionFolderLoader loader;
        for (int part = 0; part < LOADING_THREADS; ++part) {
            loader.AddGroup({{PartFolder(part)}});
        }
        loader.LoadAll(true);
        FinishLoadingAllDefinitions();
    }

    void LoadFromImage() const
    {
        UnloadAllDefinitions();
        LoadDefinitionImage(m_Folder + "/Data/");
        FinishLoadingAllDefinitions();
    }

private:
    std::string PartFolder(int part) const { return m_Folder + "/Data/" + m_Label + std::to_string(part) + "/"; }

    std::string m_Label;
    std::string m_Folder;
};

