/*
 * Writes one race type to an XML file below the user's folder. WriteXML and SaveAsXml both end in
 * WriteRaceTypeFile and differ in where the folder and the file name come from. That method
 * settles the path and the overwrite question first, and only then builds the document and saves
 * it.
 */
#include "game/Defs/RaceType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/Shell/BasicGameShell.h"

#include <filesystem>
#include <system_error>

// The file a race type made at run time is kept in, read back by the
// definition loader like any "RaceTypes" file.

namespace
{
constexpr const char* RACE_FILE_ROOT = "RaceTypes";
} // namespace

HRESULT CRaceType::WriteXML(const char* fileName, int overwrite)
{
    CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr) {
        return E_FAIL;
    }
    return WriteRaceTypeFile(shell->GetMyGamesDirectory(), fileName, overwrite);
}

// An empty result is not reported here: SaveAsXml passes it on, and WriteRaceTypeFile refuses it
// with a log line.
std::string CRaceType::GetRaceTypeFileName() const
{
    std::string safe;
    if (MakeSafeFileName(GetInternalName(), safe, false, nullptr, nullptr) == 0) {
        return std::string();
    }
    return safe;
}

// The name "Elf" gives the file Elf.xml in the RaceTypes folder, so callers pass it without an
// extension. The name is checked before the join, since the joined path holds separators in any
// case.
std::string CRaceType::MakeRaceTypeFilePath(const std::string& userFolder, const char* fileName)
{
    if (fileName == nullptr || !IsPlainFileName(fileName)) {
        return std::string();
    }
    return JoinPath(JoinPath(userFolder, FILE_FOLDER), fileName) + ".xml";
}

HRESULT CRaceType::SaveAsXml(const std::string& userFolder, int overwrite)
{
    const std::string fileName = GetRaceTypeFileName();
    return WriteRaceTypeFile(userFolder, fileName.c_str(), overwrite);
}

HRESULT CRaceType::WriteRaceTypeFile(const std::string& userFolder, const char* fileName, int overwrite)
{
    const std::string path = MakeRaceTypeFilePath(userFolder, fileName);
    if (path.empty()) {
        EchoDebugMessage("ERROR: RaceType %s: refused the file name %s", GetInternalName(),
                         fileName != nullptr ? fileName : "");
        return E_FAIL;
    }
    std::error_code error;
    // If the test itself fails, exists answers false instead of throwing, so the write goes on and
    // Save decides the outcome.
    if (overwrite == 0 && std::filesystem::exists(path, error)) {
        return E_FAIL;
    }
    CXMLFileCreator creator(RACE_FILE_ROOT, nullptr, nullptr, true);
    pugi::xml_node checksum = creator.AddElement(pugi::xml_node(), "DataChecksum");
    creator.AddLongAttribute(checksum, nullptr, "NoParse", 1);
    creator.AddTextElement(checksum, "Ignore", "DisplayName, UnitScale, UnitSkinColor, UnitHairColor");
    creator.AddTextElement(checksum, "Translate", "DisplayName");

    // Each tag below has to be one that SetField knows, or its value is lost when the file is read
    // back. For example, m_GenericMaleUnitType goes out as "GenericUnitType_Male", not under the
    // member's own name.
    pugi::xml_node race = creator.AddElement(pugi::xml_node(), TAG);
    creator.AddAttribute(race, nullptr, "InternalName", GetInternalName());
    creator.AddTextElement(race, "DisplayName", m_DisplayName);
    creator.AddTextElement(race, "MaleUnitType", m_MaleUnitType);
    creator.AddTextElement(race, "FemaleUnitType", m_FemaleUnitType);
    creator.AddTextElement(race, "GenericUnitType_Male", m_GenericMaleUnitType);
    creator.AddTextElement(race, "GenericUnitType_Female", m_GenericFemaleUnitType);
    creator.AddTextElement(race, "GenericUnitType_Other", m_GenericOtherUnitType);
    creator.AddTextElement(race, "TraderUnitType", m_TraderUnitType);
    creator.AddTextElement(race, "SageUnitType", m_SageUnitType);
    creator.AddTextElement(race, "ShopkeeperUnitType", m_ShopkeeperUnitType);
    creator.AddColorElement(race, "UnitSkinColor", m_UnitSkinColor);
    creator.AddColorElement(race, "UnitHairColor", m_UnitHairColor);
    creator.AddFloatElement(race, "UnitScale", m_UnitScale);
    creator.AddTextElement(race, "RaceClassification", m_RaceClassification);
    creator.AddTextElements(race, "StartingUnitType", m_StartingUnitTypes);

    // The folder may not exist yet at the first save. The error code keeps this call from throwing
    // and is not looked at; the result of Save is what counts.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const HRESULT result = creator.Save(path.c_str(), 1);
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: File %s failed to open", path.c_str());
    }
    return result;
}
