/*
 * Carries out four script commands that aren't input (autoturn, turnlimit, events and raise) and
 * prints a line for each answer a message box gives. The constructor installs the answer hook and
 * the destructor takes it out, so answers are heard for the object's lifetime. Run hands a command
 * to one handler, which returns true with the line to print or false with the reason. Raising a
 * notice first joins quoted words, then picks a case by name and word count, and last asks the
 * narrative raise families whether one of them knows the name.
 */
#include "ShellMessageBoxes.h"

#include "ShellBattles.h"
#include "ShellEventWatch.h"
#include "ShellRaiseNarrative.h"
#include "ShellWorldTools.h"
#include "../common/ToolArguments.h"

#include "engine/Core/Hash.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/PopupEvents.h"
#include "game/Screens/UnitMessageBoxes.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace
{
// The record's class as the source names it ("CDisbandUnitMsg").
std::string MessageBoxRecordClass(const CMessageData& record)
{
    // The typeid of a reference gives the record's derived class as long as CMessageData is
    // polymorphic; otherwise it would name the base each time.
    const char* mangled = typeid(record).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // When demangling fails, the mangled name stands in, so the answer line still tells the class.
    // The demangler's buffer comes from malloc and must be freed here; freeing null does nothing.
    std::string name = status == 0 && readable != nullptr ? readable : mangled;
    std::free(readable);
    return name;
}

// A text on one line in double quotes: a quote and a backslash escaped, a
// line break written as \n.
std::string QuotedBoxText(const char* text)
{
    // The text must not be null; DescribeMessageBoxAnswer checks that before the call.
    std::string quoted = "\"";
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at == '"' || *at == '\\') {
            quoted += '\\';
        }
        // A carriage return is dropped, so a CR LF pair comes out as a single \n and the answer
        // stays on one line of output.
        if (*at == '\n') {
            quoted += "\\n";
        } else if (*at != '\r') {
            quoted += *at;
        }
    }
    return quoted + "\"";
}

// Installed as the answer hook, so it is a plain function without access to the CShellMessageBoxes
// object. The flush puts the line out at once even when stdout is a pipe.
void PrintMessageBoxAnswer(const CMessageData* record, int32_t result, int32_t checkbox, const char* text)
{
    std::printf("%s\n", DescribeMessageBoxAnswer(record, result, checkbox, text).c_str());
    std::fflush(stdout);
}

bool ParseBoxPlayer(const std::string& word, const CWorld& world, int32_t& playerOut)
{
    int64_t player = 0;
    // Players count from 0: with 4 players the words 0 to 3 are taken and 4 is refused. On failure
    // playerOut keeps the caller's value.
    if (!ParseToolNumber(word.c_str(), 0, world.GetNumPlayers() - 1, player)) {
        return false;
    }
    playerOut = int32_t(player);
    return true;
}

// The local dynasty's member of that id or name; without a word its first
// child. Borrowed; null when there is none.
CDynastyMember* FindBoxDynastyMember(const CWorld& world, const std::vector<std::string>& words)
{
    const CPlayer* local = world.GetLocalPlayer();
    const CDynasty* dynasty = local != nullptr ? local->GetDynasty() : nullptr;
    if (dynasty == nullptr) {
        return nullptr;
    }
    int64_t id = -1;
    // A word that parses as a number is taken as an id and never compared with names. words[0] is
    // the raise's own name, so the member is words[1].
    const bool byId = words.size() > 1 && ParseToolNumber(words[1].c_str(), 0, INT32_MAX, id);
    for (CDynastyMember* member : dynasty->GetMembers()) {
        if (member == nullptr) {
            continue;
        }
        const bool wanted = words.size() < 2 ? member->IsChild()
                            : byId           ? member->GetDynastyID() == int32_t(id)
                                             : member->GetName() == words[1];
        if (wanted) {
            return member;
        }
    }
    return nullptr;
}

// The unit's item of the type, else one made and given to it without the
// received-item popup (the raise asks for that itself). With a reference.
CGameItem* FindOrGiveBoxItem(CWorld& world, CUnit& unit, const std::string& typeName)
{
    // The unit's own item comes first, so raising the same notice twice doesn't pile up copies.
    if (CGameItem* held = unit.FindPersonalItemByTypeName(typeName.c_str())) {
        return held;
    }
    SmartPtr<CGameItemType> type;
    type.Attach(FindGameItemType(typeName.c_str(), 0));
    // The type must be exactly a CGameItemType by its type id; any other type the registry finds
    // under that name is refused.
    if (!type || type->GetTypeID() != CGameItemType::TYPE_ID) {
        return nullptr;
    }
    CGameItem* item = world.CreateItem(type.Get(), CWorld::NO_ID);
    // A null from CreateItem goes back to the caller, which reports it the same way as an unknown
    // type.
    if (item != nullptr) {
        unit.AddPersonalItem(item, 0, 1, 1);
    }
    return item;
}
} // namespace

bool CShellMessageBoxes::IsMessageBoxCommand(const SScriptCommand& command)
{
    // An input command (one written with "do") may carry one of these names and still isn't meant
    // for this class.
    return !command.input && (command.name == "autoturn" || command.name == "turnlimit" ||
                              command.name == "events" || command.name == "raise");
}

CShellMessageBoxes::CShellMessageBoxes()
{
    SetMessageBoxAnswerHook(&PrintMessageBoxAnswer);
}

CShellMessageBoxes::~CShellMessageBoxes()
{
    // The hook goes first, so no answer is printed once the object is gone. The event watcher is
    // switched off as well, for a script that ended without "events off".
    SetMessageBoxAnswerHook(nullptr);
    SetShellEventWatcher(EShellEventWatcher::Events, false);
}

bool CShellMessageBoxes::Run(const SScriptCommand& command, std::string& lineOut, std::string& errorOut)
{
    const std::string word = command.words.empty() ? std::string() : command.words[0];
    // This comes before the world check, so a script can start watching while no game exists yet.
    if (command.name == "events") {
        return WatchEvents(command, lineOut, errorOut);
    }
    if (GetWorld() == nullptr) {
        errorOut = command.name + " without a game";
        return false;
    }
    if (command.name == "autoturn") {
        return SwitchAutoTurn(word, lineOut, errorOut);
    }
    if (command.name == "turnlimit") {
        return SetTurnLimit(word, lineOut, errorOut);
    }
    // Any name not handled above ends up here, so callers must have asked IsMessageBoxCommand
    // first.
    return Raise(command, lineOut, errorOut);
}

bool CShellMessageBoxes::SwitchAutoTurn(const std::string& word, std::string& lineOut, std::string& errorOut)
{
    if (word != "on" && word != "off") {
        errorOut = "autoturn takes on or off, not '" + word + "'";
        return false;
    }
    CWorld* world = GetWorld();
    const int wanted = word == "on" ? 1 : 0;
    // The world offers a toggle, not a setter. Both sides are brought to 0 or 1 and compared, so a
    // second "autoturn on" leaves the turns on instead of switching them off.
    if ((world->IsAutoTurnEnabled() != 0 ? 1 : 0) != wanted) {
        world->ToggleAutoTurn();
    }
    lineOut = "autoturn " + word;
    return true;
}

bool CShellMessageBoxes::SetTurnLimit(const std::string& word, std::string& lineOut, std::string& errorOut)
{
    int64_t turn = 0;
    if (!ParseToolNumber(word.c_str(), 0, INT32_MAX, turn)) {
        errorOut = "turnlimit takes a turn (0: the pacing's), not '" + word + "'";
        return false;
    }
    CWorld* world = GetWorld();
    // The override is set before the limit is read back, so the line reports the limit that now
    // holds. With 0 the answer may still name a limit, the one the pacing gives.
    world->TurnLimitOverride = int32_t(turn);
    const int32_t limit = world->GetGamePacingValue();
    lineOut = "turnlimit " + word + (limit > 0 ? ": the limit is turn " + std::to_string(limit) : ": no limit");
    return true;
}

bool CShellMessageBoxes::WatchEvents(const SScriptCommand& command, std::string& lineOut, std::string& errorOut)
{
    if (!command.words.empty() && command.words[0] != "off") {
        errorOut = "events takes nothing or off, not '" + command.words[0] + "'";
        return false;
    }
    const bool watching = command.words.empty();
    SetShellEventWatcher(EShellEventWatcher::Events, watching);
    lineOut = watching ? "events: watching" : "events: off";
    return true;
}

bool CShellMessageBoxes::Raise(const SScriptCommand& command, std::string& lineOut, std::string& errorOut)
{
    std::vector<std::string> words;
    // Quotes are joined before words are counted. ShowUnitNotice 7 "Badly hurt" "He limps" arrives
    // as six words and becomes four, which is the count its case below asks for.
    if (!JoinQuotedWords(command.words, words, errorOut)) {
        return false;
    }
    CWorld& world = *GetWorld();
    IGamePresentation& presentation = GetGamePresentation();
    const std::string& name = words.empty() ? std::string() : words[0];
    const std::string prefix = "raise " + name + ": ";
    // The count includes the raise's name, so a notice with one argument has count 2. A known name
    // with a wrong count matches no case here and goes on to the raise families, then to the list
    // of forms at the end.
    const size_t count = words.size();
    if (name == "ShowSetResearchPathMessage" && count <= 2) {
        int32_t player = world.LocalPlayerIndex;
        if (count == 2 && !ParseBoxPlayer(words[1], world, player)) {
            errorOut = prefix + "no player " + words[1];
            return false;
        }
        presentation.ShowSetResearchPathMessage(player);
        lineOut = prefix + "player " + std::to_string(player);
        return true;
    }
    if (name == "ShowConqueredCityMessage" && (count == 2 || count == 3)) {
        SmartPtr<CCity> city;
        city.Attach(FindScriptCity(words[1]));
        // Without an OWNER word the city's present owner is used; the -1 is never passed on, since
        // a city that isn't found ends in the error below.
        int32_t owner = city ? city->GetOwnerPlayerId() : -1;
        // The city is tested first, so the player word is parsed only for a city that exists, and
        // the message names the city when both are wrong.
        if (!city || (count == 3 && !ParseBoxPlayer(words[2], world, owner))) {
            errorOut = prefix + (!city ? "no city " + words[1] : "no player " + words[2]);
            return false;
        }
        presentation.ShowConqueredCityMessage(city.Get(), owner);
        lineOut = prefix + "city " + std::to_string(city->GetCityID()) + " " + city->GetName() + ", owner " +
                  std::to_string(owner);
        return true;
    }
    if (name == "ShowNameChildPopup" && count <= 2) {
        CDynastyMember* member = FindBoxDynastyMember(world, words);
        if (member == nullptr) {
            errorOut = prefix + (count == 2 ? "the local dynasty has no member " + words[1]
                                            : std::string("the local dynasty has no child"));
            return false;
        }
        presentation.ShowNameChildPopup(member, member->IsFemale());
        lineOut = prefix + "member " + std::to_string(member->GetDynastyID()) + " \"" + member->GetName() + "\"" +
                  (member->IsFemale() != 0 ? ", female" : ", male");
        return true;
    }
    if (name == "ShowMarriageProposalPopup" && count <= 2) {
        const std::string text = count == 2 ? words[1] : std::string();
        presentation.ShowMarriageProposalPopup(world.LocalPlayerIndex, text.c_str());
        lineOut = prefix + "player " + std::to_string(world.LocalPlayerIndex);
        return true;
    }
    if (name == "ShowReceivedItemPopup" && count == 3) {
        SmartPtr<CUnit> unit = FindScriptUnit(words[1]);
        SmartPtr<CGameItem> item;
        // The item is looked up only once the unit is found, as the helper takes the unit by
        // reference. Attach takes over the reference the helper returns.
        if (unit) {
            item.Attach(FindOrGiveBoxItem(world, *unit, words[2]));
        }
        if (!unit || !item) {
            errorOut = prefix + (!unit ? "no unit " + words[1] : "no item type " + words[2]);
            return false;
        }
        presentation.ShowReceivedItemPopup(item.Get(), unit.Get());
        lineOut = prefix + "item " + std::to_string(item->GetItemID()) + " " + words[2] + " of unit " +
                  std::to_string(unit->GetObjectID());
        return true;
    }
    if (name == "ShowUnitNotice" && (count == 4 || count == 5)) {
        SmartPtr<CUnit> unit = FindScriptUnit(words[1]);
        // Leaving the injury out and writing 0 mean the same, no injury. Only another name that
        // finds no option is an error.
        const std::string injuryName = count == 5 ? words[4] : std::string("0");
        const CAbilityBonusOption* injury = injuryName == "0" ? nullptr : FindAbilityBonusOption(injuryName.c_str());
        if (!unit || (injuryName != "0" && injury == nullptr)) {
            errorOut = prefix + (!unit ? "no unit " + words[1] : "no injury " + injuryName);
            return false;
        }
        // As a champion's defeat names the injury it drew.
        const int32_t injuryId = injury != nullptr ? int32_t(HashName(injury->GetInternalName())) : 0;
        presentation.ShowUnitNotice(unit->GetObjectID(), words[2].c_str(), words[3].c_str(), injuryId);
        lineOut = prefix + "unit " + std::to_string(unit->GetObjectID()) + " \"" + words[2] + "\", injury " +
                  (injury != nullptr ? std::string(injury->GetInternalName()) : std::string("none"));
        return true;
    }
    if (name == "AskDisbandUnit" && count == 2) {
        SmartPtr<CUnit> unit = FindScriptUnit(words[1]);
        if (!unit) {
            errorOut = prefix + "no unit " + words[1];
            return false;
        }
        AskDisbandUnit(unit.Get());
        lineOut = prefix + "unit " + std::to_string(unit->GetObjectID());
        return true;
    }
    // The first family that knows the name decides the result, and it has filled lineOut or
    // errorOut itself. A family that doesn't know the name passes it to the next.
    for (auto raiseFamily : {RaiseConversationNotice, RaiseQuestNotice, RaiseStoryNotice, RaiseCampaignNotice,
                             RaiseLoreBookNotice}) {
        const SShellRaiseResult result = raiseFamily(words, lineOut, errorOut);
        if (result.known) {
            return result.ok;
        }
    }
    // The number reported leaves out the raise's name: "raise Foo 1 2" has count 3 and is reported
    // as 'Foo' with 2 words. An empty raise reports 0 instead of wrapping below zero.
    errorOut = "raise knows ShowSetResearchPathMessage [PLAYER], ShowConqueredCityMessage CITY [OWNER], "
               "ShowNameChildPopup [MEMBER], ShowMarriageProposalPopup [\"TEXT\"], ShowReceivedItemPopup UNIT "
               "ITEMTYPE, ShowUnitNotice UNIT \"TITLE\" \"TEXT\" [INJURY], AskDisbandUnit UNIT, "
               "OpenLoreBookChapter N, OpenLoreBookForDef ITEMTYPE|FACTION, OpenLoreBookForTech NAME, OpenLoreBookForImprovementType NAME, "
               "OpenLoreBookForSpell NAME" +
               DescribeNarrativeRaiseNames() + ", not '" +
               name + "' with " + std::to_string(count > 0 ? count - 1 : 0) + " words";
    return false;
}

std::string DescribeMessageBoxAnswer(const CMessageData* record, int32_t result, int32_t checkbox,
                                     const char* text)
{
    std::string line = "box: " + (record != nullptr ? MessageBoxRecordClass(*record) : std::string("(no record)")) +
                       " result " + std::to_string(result) + " checkbox " + std::to_string(checkbox);
    // Null means the box had no text entry. An entry left empty still adds its text with two
    // quotes, so the two cases can be told apart.
    if (text != nullptr) {
        line += " text " + QuotedBoxText(text);
    }
    return line;
}

bool JoinQuotedWords(const std::vector<std::string>& words, std::vector<std::string>& out, std::string& errorOut)
{
    out.clear();
    bool quoted = false;
    std::string current;
    for (const std::string& word : words) {
        std::string rest = word;
        // Only a quote at the very start of a word opens a run. The quote is removed, and what
        // remains goes through the same closing test as later words, so "Hurt" in one word opens
        // and closes at once, and a bare pair of quotes gives an empty word.
        if (!quoted && !rest.empty() && rest[0] == '"') {
            quoted = true;
            current.clear();
            rest.erase(0, 1);
        } else if (quoted) {
            // Each further word of a run is joined with one space: "Badly and hurt" become Badly
            // hurt.
            current += ' ';
        } else {
            // A word outside a run is taken as it is, even with a quote in its middle.
            out.push_back(word);
            continue;
        }
        // A quote inside a word neither opens nor closes one: the words
        // around it were meant otherwise.
        const size_t inner = rest.find('"');
        if (inner != std::string::npos && inner + 1 != rest.size()) {
            errorOut = "a stray quote in " + word;
            return false;
        }
        if (!rest.empty() && rest.back() == '"') {
            rest.pop_back();
            current += rest;
            out.push_back(current);
            quoted = false;
            continue;
        }
        current += rest;
    }
    // On this failure out already holds the words before the open quote, so a caller must not use
    // it.
    if (quoted) {
        errorOut = "a word in quotes is not closed: \"" + current;
        return false;
    }
    return true;
}
