// defcheck faction NAME --user DIR and defcheck race NAME --user DIR: a
// faction or race type as the game holds it once the install data and the
// user folder's "RaceTypes" and "Race" files are read (the files the faction
// editor writes), its fields one group a line, then its file written into a
// scratch folder, read back into a fresh definition and written again:
// "xml: written N bytes, read back, written again: identical" (or
// "DIFFERENT"). Exit code 0 when the round trip gives the same bytes and
// every name the definition refers to is known, 1 otherwise.
//
// The faction's lines:
//   faction: <internal name> from <source file>
//   names: display "<...>", short "<...>", custom <0|1>, kind <Major|...>
//   allegiance: <text>, alignment <text>, environment <n>, not buildable <...>
//   race: <internal> "<display>" <classification>, male <..>, female <..>
//         (or "race: <name>: no such race type")
//   sovereign: <unit type or "none">
//   colours: faction r,g,b,a, skin ..., hair ..., metal ...
//   crest: <logo type> (image <file>) or (no logo type of that name)
//   tech tree: <name>
//   spellbooks: <names or "none">
//   points: <left> left, the options cost <c> of 3
//   option: <name>: <bonus> cost <c> (<strength|weakness>)
// A faction whose points and options do not add up to the budget of 3 a new
// faction starts with, or whose option or race is unknown, fails.

#include "Defcheck.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/RaceType.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{
// The points a new faction starts with (CFactionConfig's default).
constexpr int32_t FACTION_POINT_BUDGET = 3;

bool ParseNameAndUser(const std::vector<std::string>& arguments, std::string& name, std::string& userFolder)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--user" && i + 1 < arguments.size()) {
            userFolder = arguments[++i];
        } else if (name.empty() && word.rfind("--", 0) != 0) {
            name = word;
        } else {
            return false;
        }
    }
    return !name.empty() && !userFolder.empty();
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder of its own for the written files, so that the user's files stay
// as the editor wrote them; gone with the check, whatever its outcome.
class CScratchFolder
{
public:
    explicit CScratchFolder(const char* what)
    {
        std::error_code error;
        m_Folder = std::filesystem::temp_directory_path(error) /
                   ("defcheck_" + std::string(what) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Folder, error);
        std::filesystem::create_directories(m_Folder, error);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
    ~CScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }
    std::string Get() const { return m_Folder.string(); }

private:
    std::filesystem::path m_Folder;
};

std::string FormatColor(uint32_t color)
{
    if (color == CFactionConfig::UNSET_COLOR) {
        return "unset";
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%u,%u,%u,%u", (color >> 16) & 0xFFu, (color >> 8) & 0xFFu, color & 0xFFu,
                  (color >> 24) & 0xFFu);
    return text;
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined.empty() ? "none" : joined;
}

const char* DescribeKind(int32_t kind)
{
    static const char* const NAMES[] = {"Major", "Minor", "Creature", "ChampNPC", "Special"};
    return kind >= 0 && kind < CFactionConfig::NUM_KINDS ? NAMES[kind] : "?";
}

const char* DescribeEnvironment(int32_t environment)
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

// The race line; false when the faction names no known race type.
bool PrintFactionRace(const CFactionConfig& faction)
{
    SmartPtr<CRaceType> race;
    race.Attach(FindRaceTypeByName(faction.GetRaceInternalName().c_str()));
    if (!race) {
        std::printf("race: %s: no such race type\n",
                    faction.GetRaceInternalName().empty() ? "(none)" : faction.GetRaceInternalName().c_str());
        return false;
    }
    std::printf("race: %s \"%s\" %s, male %s, female %s\n", race->GetInternalName(),
                faction.GetRaceDisplayName().c_str(), faction.GetRaceClassification().c_str(),
                faction.GetMaleUnitType().c_str(), faction.GetFemaleUnitType().c_str());
    return true;
}

void PrintFactionCrest(const CFactionConfig& faction)
{
    SmartPtr<CLogoType> logo;
    logo.Attach(faction.GetLogoType());
    if (logo) {
        std::printf("crest: %s (image %s)\n", faction.GetPreferredLogoType().c_str(), logo->GetMainLogo().c_str());
    } else {
        std::printf("crest: %s (no logo type of that name)\n",
                    faction.GetPreferredLogoType().empty() ? "(none)" : faction.GetPreferredLogoType().c_str());
    }
}

// The points line and an option line each; false when an option is unknown
// or the points left and the options' costs do not add up to the budget.
bool PrintFactionPoints(const CFactionConfig& faction)
{
    bool known = true;
    int32_t spent = 0;
    std::vector<std::string> lines;
    for (const std::string& name : faction.GetAbilityBonusOptionNames()) {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name.c_str()));
        if (!option) {
            lines.push_back("option: " + name + ": no such ability bonus option");
            known = false;
            continue;
        }
        spent += option->GetCost();
        SmartPtr<CAbilityBonus> bonus;
        bonus.Attach(FindAbilityBonus(option->GetAbilityBonusName().c_str()));
        const bool player = bonus && bonus->HasAbilityBonusType(CAbilityBonus::KIND_PLAYER) != 0;
        lines.push_back("option: " + name + ": " + option->GetAbilityBonusName() + " cost " +
                        std::to_string(option->GetCost()) + " (" + (option->GetCost() < 0 ? "weakness" : "strength") +
                        (player ? "" : ", not a player bonus") + ")");
    }
    const int32_t left = faction.GetRemainingCustomizationPoints();
    const bool balanced = left == FACTION_POINT_BUDGET - spent;
    std::printf("points: %d left, the options cost %d of %d%s\n", int(left), int(spent), int(FACTION_POINT_BUDGET),
                balanced ? "" : ": they do not add up");
    for (const std::string& line : lines) {
        std::printf("%s\n", line.c_str());
    }
    return known && balanced;
}

// false when something the faction names is unknown.
bool PrintFaction(const CFactionConfig& faction)
{
    std::printf("faction: %s from %s\n", faction.GetInternalName(), faction.GetSourceFile());
    std::printf("names: display \"%s\", short \"%s\", custom %d, kind %s\n", faction.GetDisplayName().c_str(),
                faction.GetShortName().c_str(), int(faction.IsCustom()), DescribeKind(faction.GetFactionKind()));
    std::vector<std::string> environments;
    for (int32_t environment : faction.GetNonBuildableEnvironmentTypes()) {
        environments.emplace_back(DescribeEnvironment(environment));
    }
    std::printf("allegiance: %s, alignment %s, environment %d, not buildable %s\n",
                faction.GetAllegianceText().c_str(), faction.GetAlignmentText().c_str(),
                int(faction.GetEnvironmentTerrainType()), JoinNames(environments).c_str());
    const bool race = PrintFactionRace(faction);
    std::printf("sovereign: %s\n",
                faction.GetSovereignUnitType().empty() ? "none" : faction.GetSovereignUnitType().c_str());
    std::printf("colours: faction %s, skin %s, hair %s, metal %s\n",
                FormatColor(faction.GetPackedColor(CFactionConfig::COLOR_FACTION)).c_str(),
                FormatColor(faction.GetPackedColor(CFactionConfig::COLOR_UNIT_SKIN)).c_str(),
                FormatColor(faction.GetPackedColor(CFactionConfig::COLOR_UNIT_HAIR)).c_str(),
                FormatColor(faction.GetPackedColor(CFactionConfig::COLOR_UNIT_METAL)).c_str());
    PrintFactionCrest(faction);
    std::printf("tech tree: %s\n", faction.GetTechTree().empty() ? "none" : faction.GetTechTree().c_str());
    std::printf("spellbooks: %s\n", JoinNames(faction.GetSpellbook()).c_str());
    const bool points = PrintFactionPoints(faction);
    return race && points;
}

// Written, taken out of the faction list, read back as a new faction and
// written again: 1 when both files hold the same bytes. The fresh faction
// shows a field the reader drops, which a faction filled again in place
// would keep.
int CheckFactionRoundTrip(const std::string& name)
{
    const CScratchFolder scratch("faction");
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName(name.c_str()));
    if (FAILED(faction->WriteFactionFile(scratch.Get(), "first", 1))) {
        std::printf("xml: the faction could not be written under %s\n", scratch.Get().c_str());
        return 0;
    }
    const std::string first = CFactionConfig::MakeFactionFilePath(scratch.Get(), "first");
    RemoveFaction(faction.Get());
    faction = SmartPtr<CFactionConfig>();
    if (FAILED(GenericLoadXMLFile(first.c_str(), nullptr, nullptr, 0))) {
        std::printf("xml: %s could not be read back\n", first.c_str());
        return 0;
    }
    faction.Attach(FindFactionByName(name.c_str()));
    if (!faction) {
        std::printf("xml: %s holds no faction %s\n", first.c_str(), name.c_str());
        return 0;
    }
    faction->OnEndLoadData();
    if (FAILED(faction->WriteFactionFile(scratch.Get(), "second", 1))) {
        std::printf("xml: the faction read back could not be written\n");
        return 0;
    }
    const std::string bytes = ReadFileBytes(first);
    const std::string second = CFactionConfig::MakeFactionFilePath(scratch.Get(), "second");
    const bool same = !bytes.empty() && bytes == ReadFileBytes(second);
    std::printf("xml: written %zu bytes, read back, written again: %s\n", bytes.size(),
                same ? "identical" : "DIFFERENT");
    return same ? 1 : 0;
}

void PrintRace(const CRaceType& race)
{
    std::printf("race: %s from %s\n", race.GetInternalName(), race.GetSourceFile());
    std::printf("names: display \"%s\", classification %s\n", race.GetDisplayName().c_str(),
                race.GetRaceClassification().c_str());
    std::printf("units: male %s, female %s, generic male %s, generic female %s\n", race.GetMaleUnitType().c_str(),
                race.GetFemaleUnitType().c_str(), race.GetGenericMaleUnitType().c_str(),
                race.GetGenericFemaleUnitType().c_str());
    std::printf("colours: skin %s, hair %s\n", FormatColor(race.GetUnitSkinColor()).c_str(),
                FormatColor(race.GetUnitHairColor()).c_str());
    std::printf("scale: %.4f\n", double(race.GetUnitScale()));
    std::printf("starting units: %s\n", JoinNames(race.GetStartingUnitTypes()).c_str());
}

// Written, emptied, read back into the same race type and written again:
// 1 when both files hold the same bytes (the race list keeps its entries
// for the program's life, so the read fills the emptied one).
int CheckRaceRoundTrip(const std::string& name)
{
    const CScratchFolder scratch("race");
    SmartPtr<CRaceType> race;
    race.Attach(FindRaceTypeByName(name.c_str()));
    if (FAILED(race->WriteRaceTypeFile(scratch.Get(), "first", 1))) {
        std::printf("xml: the race type could not be written under %s\n", scratch.Get().c_str());
        return 0;
    }
    const std::string first = CRaceType::MakeRaceTypeFilePath(scratch.Get(), "first");
    race->ClearData();
    if (FAILED(GenericLoadXMLFile(first.c_str(), nullptr, nullptr, 0))) {
        std::printf("xml: %s could not be read back\n", first.c_str());
        return 0;
    }
    race->OnEndLoadData();
    if (FAILED(race->WriteRaceTypeFile(scratch.Get(), "second", 1))) {
        std::printf("xml: the race type read back could not be written\n");
        return 0;
    }
    const std::string bytes = ReadFileBytes(first);
    const std::string second = CRaceType::MakeRaceTypeFilePath(scratch.Get(), "second");
    const bool same = !bytes.empty() && bytes == ReadFileBytes(second);
    std::printf("xml: written %zu bytes, read back, written again: %s\n", bytes.size(),
                same ? "identical" : "DIFFERENT");
    return same ? 1 : 0;
}
} // namespace

int RunDefcheckFaction(const std::vector<std::string>& arguments)
{
    std::string name;
    std::string userFolder;
    if (!ParseNameAndUser(arguments, name, userFolder)) {
        return ReportDefcheckError("usage: faction NAME --user DIR");
    }
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName(name.c_str()));
    if (!faction) {
        return ReportDefcheckError("no faction '" + name + "' in the data or under '" + userFolder + "/Race'");
    }
    const bool known = PrintFaction(*faction);
    faction = SmartPtr<CFactionConfig>();
    const int same = CheckFactionRoundTrip(name);
    return known && same != 0 ? 0 : 1;
}

int RunDefcheckRace(const std::vector<std::string>& arguments)
{
    std::string name;
    std::string userFolder;
    if (!ParseNameAndUser(arguments, name, userFolder)) {
        return ReportDefcheckError("usage: race NAME --user DIR");
    }
    SmartPtr<CRaceType> race;
    race.Attach(FindRaceTypeByName(name.c_str()));
    if (!race) {
        return ReportDefcheckError("no race type '" + name + "' in the data or under '" + userFolder +
                                   "/RaceTypes'");
    }
    PrintRace(*race);
    race = SmartPtr<CRaceType>();
    return CheckRaceRoundTrip(name) != 0 ? 0 : 1;
}
