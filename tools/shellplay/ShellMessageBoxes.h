#pragma once

#include "ShellScript.h"

#include <cstdint>
#include <string>
#include <vector>

class CMessageData;

// What a shellplay script sees and asks of the game's message boxes:
//
//   (always)              a line without a turn for each answer a message
//                         or name box delivers to its record, the record's
//                         class named: "box: CDisbandUnitMsg result 1
//                         checkbox 1", a name box's adding its entry
//                         ("... text \"Aldric\"")
//   autoturn on|off       the world's automatic turns switched as the
//                         shell's key switches them (switching on ends the
//                         local player's turn): "autoturn on"
//   turnlimit N           the game's turn limit is turn N from here on (the
//                         world's TurnLimitOverride, which no preference
//                         sets; 0 gives the pacing's back; not saved, so a
//                         script sets it again after a load): "turnlimit 3:
//                         the limit is turn 3"
//   events | events off   from here on a line for each game event the game
//                         thread posts, or no more (ShellEventWatch.h)
//   raise NAME WORDS      a notice or question the turn flow raises, asked
//                         of the game presentation as the flow asks it:
//     ShowSetResearchPathMessage [PLAYER]
//     ShowConqueredCityMessage CITY [OWNER]      CITY an id; OWNER the
//                                                city's owner by default
//     ShowNameChildPopup [MEMBER]                a member of the local
//                                                dynasty by id or name, by
//                                                default its first child
//     ShowMarriageProposalPopup ["TEXT"]         to the local player
//     ShowReceivedItemPopup UNIT ITEMTYPE        the unit's item of the type,
//                                                one made and given to it
//                                                (as a quiet gift) without
//     ShowUnitNotice UNIT "TITLE" "TEXT" [INJURY] INJURY an ability bonus
//                                                option's name or 0 (none)
//     AskDisbandUnit UNIT                        the actions panel's question,
//                                                queued behind the popups
//                                                waiting (as no click can
//                                                while a box shows), for a
//                                                record that goes obsolete
//                                                while it waits
//                         UNIT as "battle" names it; a word in double
//                         quotes may hold spaces. The line names what was
//                         asked: "raise ShowUnitNotice: unit 7 \"Hurt\",
//                         injury none"
//
// Threads: the game thread.
class CShellMessageBoxes
{
public:
    static bool IsMessageBoxCommand(const SScriptCommand& command);

    // Hears the boxes' answers from here on, until destroyed.
    CShellMessageBoxes();
    ~CShellMessageBoxes();
    CShellMessageBoxes(const CShellMessageBoxes&) = delete;
    CShellMessageBoxes& operator=(const CShellMessageBoxes&) = delete;

    // false with the reason in errorOut; the line to print in lineOut.
    bool Run(const SScriptCommand& command, std::string& lineOut, std::string& errorOut);

private:
    bool SwitchAutoTurn(const std::string& word, std::string& lineOut, std::string& errorOut);
    bool SetTurnLimit(const std::string& word, std::string& lineOut, std::string& errorOut);
    bool WatchEvents(const SScriptCommand& command, std::string& lineOut, std::string& errorOut);
    bool Raise(const SScriptCommand& command, std::string& lineOut, std::string& errorOut);
};

// The "box:" line of an answer (without its line break).
std::string DescribeMessageBoxAnswer(const CMessageData* record, int32_t result, int32_t checkbox,
                                     const char* text);

// The words again, each run of words between double quotes one word without
// its quotes (the runs of spaces in it as one space). false with the reason
// for an unclosed quote.
bool JoinQuotedWords(const std::vector<std::string>& words, std::vector<std::string>& out, std::string& errorOut);
