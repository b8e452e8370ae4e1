// The lore book and help requests that `raise` asks for as the screens ask
// for them: a chapter of the book's index (the chapter index itself is 0),
// the page of an item type or a faction, and the help window's article on a technology, an improvement type or a
// spell by internal name, through the game presentation as the research
// screens ask.
#include "ShellRaiseNarrative.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/LoreBookOpeners.h"
#include "game/World/World.h"

#include <cstdlib>
#include <string>
#include <vector>

SShellRaiseResult RaiseLoreBookNotice(const std::vector<std::string>& words, std::string& lineOut,
                                      std::string& errorOut)
{
    const std::string& name = words.empty() ? std::string() : words[0];
    const size_t count = words.size();
    const std::string prefix = "raise " + name + ": ";
    if (GetWorld() == nullptr) {
        return {};
    }
    if (name == "OpenLoreBookChapter" && count == 2) {
        char* end = nullptr;
        const long chapter = std::strtol(words[1].c_str(), &end, 10);
        if (end == words[1].c_str() || *end != '\0' || chapter < 0) {
            errorOut = prefix + "no chapter " + words[1];
            return {true, false};
        }
        OpenLoreBookChapter(int32_t(chapter), 0);
        lineOut = prefix + "chapter " + std::to_string(chapter);
        return {true, true};
    }
    if (name == "OpenLoreBookForDef" && count == 2) {
        // No screen of a game in progress asks for these two (the sovereign
        // creator's rows do): the shell's opener is asked directly.
        SmartPtr<CDataDefObject> definition;
        definition.Attach(FindGameItemType(words[1].c_str(), 0));
        if (!definition) {
            definition.Attach(FindFactionByName(words[1].c_str()));
        }
        if (!definition) {
            errorOut = prefix + "no item type or faction " + words[1];
            return {true, false};
        }
        OpenLoreBookForDef(definition.Get(), 0);
        lineOut = prefix + words[1];
        return {true, true};
    }
    IGamePresentation& presentation = GetGamePresentation();
    if (name == "OpenLoreBookForTech" && count == 2) {
        presentation.OpenLoreBookForTech(words[1].c_str());
    } else if (name == "OpenLoreBookForImprovementType" && count == 2) {
        presentation.OpenLoreBookForImprovementType(words[1].c_str());
    } else if (name == "OpenLoreBookForSpell" && count == 2) {
        presentation.OpenLoreBookForSpell(words[1].c_str());
    } else {
        return {};
    }
    lineOut = prefix + words[1];
    return {true, true};
}
