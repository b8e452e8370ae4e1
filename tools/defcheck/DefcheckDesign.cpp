// defcheck design NAME --user DIR: writes the unit type NAME of the loaded
// data as a player's design into DIR/Units (made when missing), reads that
// file back into a new unit type outside the registry and prints every
// field or child in which the two differ, one a line
// ("<field>: <loaded> / <read back>"), or "no differences". Exit code 0
// when there are none, 1 otherwise.

#include "Defcheck.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeDifferences.h"
#include "game/Defs/UnitTypeRegistry.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
bool ParseDesignOptions(const std::vector<std::string>& arguments, std::string& name, std::string& userFolder)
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
} // namespace

int RunDefcheckDesign(const std::vector<std::string>& arguments)
{
    std::string name;
    std::string userFolder;
    if (!ParseDesignOptions(arguments, name, userFolder)) {
        return ReportDefcheckError("usage: design NAME --user DIR");
    }
    SmartPtr<CUnitType> loaded;
    loaded.Attach(FindUnitTypeByName(name.c_str()));
    if (!loaded) {
        return ReportDefcheckError("no unit type '" + name + "'");
    }
    if (FAILED(loaded->WriteDesignFile(userFolder.c_str(), loaded->GetInternalName(), 1))) {
        return ReportDefcheckError("the design of '" + name + "' could not be written under '" + userFolder + "'");
    }
    const std::string path = CUnitType::MakeDesignFilePath(userFolder.c_str(), loaded->GetInternalName());
    SmartPtr<CUnitType> readBack;
    readBack.Attach(CUnitType::ReadDesignFile(path.c_str()));
    if (!readBack) {
        return ReportDefcheckError("the design file '" + path + "' could not be read back");
    }
    std::printf("design: %s\n", path.c_str());
    std::vector<std::string> differences;
    DescribeUnitTypeDifferences(*loaded, *readBack, differences);
    for (const std::string& line : differences) {
        std::printf("%s\n", line.c_str());
    }
    if (differences.empty()) {
        std::printf("no differences\n");
    }
    return differences.empty() ? 0 : 1;
}
