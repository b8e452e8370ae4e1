/*
 * Writes a faction as an XML file into the "Race" folder below a user folder. WriteXML takes the
 * folder from the running shell and the name from its caller, while SaveAsXml takes the folder
 * from its caller and makes the name from the short name; both end in WriteFactionFile. There the
 * path is checked and an unwanted overwrite turned down before the document is built, and the
 * folder and file are made last. A refused call therefore leaves the disk as it was.
 */
#include "game/Defs/FactionConfig.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/Shell/BasicGameShell.h"

#include <filesystem>
#include <system_error>

// The faction file a customised faction is kept in, read back by the
// definition loader like any "RaceConfigs" file. Fields the file does not
// carry (lore texts, hub types, random lists, relations, the derived colours)
// take their defaults when read; the derived colours come again from
// "FactionColor".

namespace
{
constexpr const char* FILE_ROOT = "RaceConfigs";
constexpr const char* FACTION_FOLDER = "Race";

// Values other than dead and grassland are written as barren, so a number without a name of its
// own does not come back as itself.
const char* EnvironmentName(int32_t environment)
{
    switch (environment) {
    case CFactionConfig::ENVIRONMENT_DEAD:
        return "DeadEnvironment";
    case CFactionConfig::ENVIRONMENT_GRASSLAND:
        return "GrasslandEnvironment";
    default:
        return "BarrenEnvironment";
    }
}

// Every kind by its own name, so that a file read back gives the same kind.
const char* KindName(int32_t kind)
{
    // The position in the table is the kind's number, so kind 3 is "ChampNPC". A new kind needs
    // its name here at the same position when NUM_KINDS grows, or the lookup would run past the
    // end. Numbers out of range are written as "Major".
    static const char* const NAMES[] = {"Major", "Minor", "Creature", "ChampNPC", "Special"};
    return kind >= 0 && kind < CFactionConfig::NUM_KINDS ? NAMES[kind] : "Major";
}
} // namespace

// The name rests on the short name alone, so two factions with the same short name share one file,
// and the overwrite flag decides whether the second may replace the first. An empty result means
// that no usable name could be made.
std::string CFactionConfig::GetFactionFileName() const
{
    std::string safe;
    if (MakeSafeFileName(m_ShortName.c_str(), safe, false, nullptr, nullptr) == 0 || safe.empty()) {
        return std::string();
    }
    return "Faction_" + safe;
}

// The name is given without folder or extension. It must pass IsPlainFileName before it is joined,
// which keeps the result inside the "Race" folder; an empty path tells the caller that the name
// was refused.
std::string CFactionConfig::MakeFactionFilePath(const std::string& userFolder, const char* fileName)
{
    if (fileName == nullptr || !IsPlainFileName(fileName)) {
        return std::string();
    }
    return JoinPath(JoinPath(userFolder, FACTION_FOLDER), fileName) + ".xml";
}

HRESULT CFactionConfig::WriteXML(const char* fileName, int overwrite)
{
    // The shell is needed only for its folder. Code that runs without one can use SaveAsXml, which
    // is handed the folder.
    CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr) {
        return E_FAIL;
    }
    return WriteFactionFile(shell->GetMyGamesDirectory(), fileName, overwrite);
}

HRESULT CFactionConfig::SaveAsXml(const std::string& userFolder, int overwrite)
{
    const std::string fileName = GetFactionFileName();
    // The name is not tested here: an empty one goes on to MakeFactionFilePath, which judges it
    // like any other. The local string keeps the characters alive during the call.
    return WriteFactionFile(userFolder, fileName.c_str(), overwrite);
}

HRESULT CFactionConfig::WriteFactionFile(const std::string& userFolder, const char* fileName, int overwrite)
{
    const std::string path = MakeFactionFilePath(userFolder, fileName);
    if (path.empty()) {
        EchoDebugMessage("ERROR: Faction %s: refused the file name %s", GetInternalName(),
                         fileName != nullptr ? fileName : "");
        return E_FAIL;
    }
    std::error_code error;
    // With overwrite 0 an existing file is kept and the call fails without a log line, unlike a
    // refused name. The error_code form does not throw; if the query itself fails it answers false
    // and the writing goes on.
    if (overwrite == 0 && std::filesystem::exists(path, error)) {
        return E_FAIL;
    }
    CXMLFileCreator creator(FILE_ROOT, nullptr, nullptr, true);
    pugi::xml_node checksum = creator.AddElement(pugi::xml_node(), "DataChecksum");
    creator.AddLongAttribute(checksum, nullptr, "NoParse", 1);
    creator.AddTextElement(checksum, "Ignore",
                           "DisplayName, ShortName, Capital, Description, UnitSkinColor, UnitHairColor, "
                           "UnitClothColor, BuildingPrimaryColor, BuildingSecondaryColor, BuildingRoofColor, "
                           "BuildingStyle, UnitStyle, WorkerName");
    creator.AddTextElement(checksum, "Translate", "DisplayName, ShortName, Capital, Description, WorkerName");

    pugi::xml_node faction = creator.AddElement(pugi::xml_node(), TAG);
    creator.AddAttribute(faction, nullptr, "InternalName", GetInternalName());
    creator.AddTextElement(faction, "DisplayName", m_DisplayName);
    creator.AddTextElement(faction, "AIPersonality", m_AIPersonality);
    // The reader puts a "Capital" in front and a "City" at the end: the first
    // name as the capital and the rest as cities keep the order.
    for (size_t i = 0; i < m_CityNames.size(); ++i) {
        creator.AddTextElement(faction, i == 0 ? "Capital" : "City", m_CityNames[i]);
    }
    creator.AddTextElement(faction, "ShortName", m_ShortName);
    creator.AddTextElement(faction, "PopulaceName", m_PopulaceName);
    creator.AddTextElement(faction, "Description", m_Description);
    creator.AddTextElement(faction, "FactionAllegiance", m_Allegiance);
    creator.AddTextElement(faction, "OriginalFaction", m_OriginalFaction);
    // A faction that names an original counts as custom even when its own flag is 0, so the file
    // can say true where the object in memory does not.
    creator.AddBoolElement(faction, "IsCustom", m_IsCustom != 0 || !m_OriginalFaction.empty());
    creator.AddTextElement(faction, "RaceInternalName", m_RaceInternalName);
    creator.AddTextElement(faction, "RaceDisplayName", m_RaceDisplayName);
    creator.AddTextElement(faction, "MaleUnitType", m_MaleUnitType);
    creator.AddTextElement(faction, "FemaleUnitType", m_FemaleUnitType);
    creator.AddTextElement(faction, "GenericUnitType_Male", m_GenericMaleUnitType);
    creator.AddTextElement(faction, "GenericUnitType_Female", m_GenericFemaleUnitType);
    creator.AddTextElement(faction, "GenericUnitType_Other", m_GenericOtherUnitType);
    creator.AddTextElement(faction, "TraderUnitType", m_TraderUnitType);
    creator.AddTextElement(faction, "SageUnitType", m_SageUnitType);
    creator.AddTextElement(faction, "ShopkeeperUnitType", m_ShopkeeperUnitType);
    creator.AddTextElements(faction, "StartingUnitType", m_StartingUnitTypes);
    creator.AddFloatElement(faction, "UnitScale", m_UnitScale);
    creator.AddTextElement(faction, "RaceClassification", m_RaceClassification);
    creator.AddTextElement(faction, "LeaderName", m_LeaderName);
    creator.AddTextElement(faction, "SovereignUnitType", m_SovereignUnitType);
    creator.AddTextElement(faction, "Alignment", m_Alignment);
    // These four are the faction colour and the words that DeriveColorsFromFactionColor does not
    // set. A roof or clothing colour changed on its own is not in the file, and a new colour that
    // is not derived would need an element here.
    creator.AddColorElement(faction, "UnitSkinColor", m_Colors[COLOR_UNIT_SKIN]);
    creator.AddColorElement(faction, "UnitHairColor", m_Colors[COLOR_UNIT_HAIR]);
    creator.AddColorElement(faction, "FactionColor", m_Colors[COLOR_FACTION]);
    creator.AddColorElement(faction, "UnitMetalColor", m_Colors[COLOR_UNIT_METAL]);
    creator.AddTextElement(faction, "BuildingStyle", m_BuildingStyle);
    creator.AddTextElement(faction, "UnitStyle", m_UnitStyle);
    creator.AddLongElement(faction, "EnvironmentTerrainType", m_EnvironmentTerrainType);
    creator.AddTextElement(faction, "PreferredLeader", m_PreferredLeader);
    creator.AddTextElement(faction, "PreferredLogoType", m_PreferredLogoType);
    for (int32_t environment : m_NonBuildableEnvironmentTypes) {
        creator.AddTextElement(faction, "NonBuildableEnvironmentType", EnvironmentName(environment));
    }
    creator.AddTextElement(faction, "TechTree", m_TechTree);
    creator.AddTextElements(faction, "KnownStartingTech", m_KnownStartingTechs);
    creator.AddTextElements(faction, "WorkerName", m_WorkerNames);
    creator.AddTextElements(faction, "Spellbook", m_Spellbook);
    creator.AddTextElements(faction, "StartingSpell", m_StartingSpells);
    creator.AddTextElements(faction, "GuardianUnitType", m_GuardianUnitTypes);
    creator.AddTextElement(faction, "FactionType", KindName(m_FactionKind));
    creator.AddLongElement(faction, "RemCustomizationPts", m_RemCustomizationPts);
    creator.AddTextElements(faction, "SelAbilityBonusOption", m_SelAbilityBonusOptions);
    // The ability's name is itself the tag, so an entry X with the value 2 becomes an element X
    // holding 2. Names must therefore be valid XML tags and differ from the fixed ones used above,
    // such as "UnitScale", or a reader could not tell them apart.
    for (const auto& [name, value] : GetAbilityValues()) {
        creator.AddFloatElement(faction, name.c_str(), value);
    }
    // Made only now, so that the refusals above create no folder, but before Save, which needs the
    // folder to be there. This form does not throw, and its error is not passed on: the caller
    // gets the result of Save.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const HRESULT result = creator.Save(path.c_str(), 1);
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: File %s failed to open", path.c_str());
    }
    return result;
}
