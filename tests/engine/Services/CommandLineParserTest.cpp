/*
 * Tests the command line parser against a set of option records, the masking of passwords, and the
 * joining of an argument list back into one line. A parse walks the line, finds the record for
 * each option and writes through that record's target pointer, so the tests compare all int
 * targets before and after. Words that match no record go to the debug log, which the fixture
 * sends to a file per test and reads back. Joining and parsing have to agree on quotes, and the
 * last test runs one after the other.
 */
#include "engine/Services/CommandLineParser.h"

#include "engine/Core/DebugLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
using Kind = CCommandLineParam;

// The options the game shell registers, in its order, each int target in one
// map keyed by name (the second "WORKSHOP" record as "WORKSHOP#2").
struct SShellOptions
{
    // The records keep raw pointers into this object's map, so a copied instance would still write
    // to the first one's values. The tests build a new instance wherever they parse.
    SShellOptions()
    {
        // Start values other than 0 make an untouched target visible: -1 tells "no number given"
        // from a stored 0, and the 1 shows that a switch already on stays on.
        values["R_ADAPTER"] = -1;
        values["STANDARDMODE"] = 1;
        AddFlag("W");
        AddValue("R_ADAPTER", Kind::KIND_INT);
        for (const char* name : {"R_ADAPTER0", "R_ADAPTER1", "CHEAT", "FRAMERATE", "BASIC", "STANDARDMODE", "FULL",
                                 "LOCALDATAONLY", "WORKSHOP", "CAMPAIGN", "TACTICALBATTLES", "ALLMAPOPTIONS",
                                 "GFXTHREAD", "SOFTWAREVP", "NOL8WATER", "NOFOG", "QUICKSTART"}) {
            AddFlag(name);
        }
        // Same name, separate target: if the second record ever took the match, "WORKSHOP#2" would
        // change and the comparison would fail.
        params.emplace_back("WORKSHOP", &values["WORKSHOP#2"], 1, 0, Kind::KIND_SET_BITS, nullptr);
        for (const char* name : {"DEBUGLIGHTING", "FASTLOAD", "AUTOLOGIN"}) {
            AddFlag(name);
        }
        AddValue("USERNAME", Kind::KIND_ALLOC_TEXT);
        AddValue("PASSWORD", Kind::KIND_ALLOC_TEXT);
        AddFlag("SKELETONS");
        AddValue("TestServerIP", Kind::KIND_ALLOC_TEXT);
        AddValue("TestServerPort", Kind::KIND_INT);
        for (const char* name : {"DEBUGMEMORY", "DONTCREATEXMLBINARY", "NOPEOPLE", "NOMULTISAMPLE"}) {
            AddFlag(name);
        }
    }

    void AddFlag(const char* name)
    {
        // Indexing the map creates the entry as 0 if it is new and keeps a start value set
        // earlier.
        params.emplace_back(name, &values[name], 1, 0, Kind::KIND_SET_BITS, nullptr);
    }

    void AddValue(const char* name, int32_t kind)
    {
        // Text options get no target because the record allocates its own text, so they are read
        // through the record and have no entry in the map.
        params.emplace_back(name, kind == Kind::KIND_INT ? &values[name] : nullptr, 0, 0, kind, nullptr);
    }

    std::string Text(const std::string& name) const
    {
        for (const CCommandLineParam& param : params) {
            if (param.GetName() == name) {
                return param.GetText();
            }
        }
        // A marker distinct from the empty string, so a mistyped name in a case cannot pass as an
        // option without a value.
        return "<no record>";
    }

    std::map<std::string, int32_t> values;   // a map: the records point into it
    std::vector<CCommandLineParam> params;
};

// Each test logs to a file of its own and reads back what the parser wrote.
class CommandLineLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep test processes running side by side out of each
        // other's log. A leftover file is removed before logging starts, since old lines would be
        // read as this test's.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_LogPath = (std::filesystem::temp_directory_path() /
                     ("sundermoor_cmdline_" + std::to_string(getpid()) + "_" + info->name() + ".err"))
                        .string();
        std::filesystem::remove(m_LogPath);
        SetDebugLogFile(m_LogPath.c_str());
    }

    void TearDown() override
    {
        // Logging is turned off before the file goes. The error code overload keeps a failed
        // removal from throwing out of the teardown.
        SetDebugLogFile(nullptr);
        std::error_code ignored;
        std::filesystem::remove(m_LogPath, ignored);
    }

    // The log's lines, emptied for the next step.
    std::vector<std::string> TakeLogLines()
    {
        std::vector<std::string> lines;
        {
            // The inner block closes the stream before the file is removed. If nothing was logged
            // there is no file, the loop does not run and the list is empty.
            std::ifstream file(m_LogPath);
            std::string line;
            while (std::getline(file, line)) {
                lines.push_back(line);
            }
        }
        std::filesystem::remove(m_LogPath);
        return lines;
    }

    std::string m_LogPath;
};

TEST_F(CommandLineLog, ParsesTheShellsOptions)
{
    struct SCase
    {
        const char* name;
        const char* line;
        // 1 makes the prefix optional, 0 demands it.
        int32_t flags;
        std::map<std::string, int32_t> changed;   // every other int target keeps its start value
        std::map<std::string, std::string> texts;
        std::vector<std::string> log;
    };
    const std::string invalid = "DebugMessage:  Invalid command line parameter (missing '-'): ";
    const std::string unknown = "DebugMessage:  Unknown command line parameter: ";
    // Unknown and invalid words are logged with the blanks that follow them, hence "FOO  " and
    // "stray   ". A word that starts with a dash is the next option, not a value, so "-R_ADAPTER
    // -W" leaves -1 in place, while "two" is read as a number and stores 0. Numbers too large stop
    // at 2147483647. Only blanks part words, so a tab stays inside one. The long name is cut after
    // 26 letters, 10 digits and "abc", 39 characters.
    const SCase cases[] = {
        {"empty line", "", 1, {}, {}, {}},
        {"blanks only", "    ", 0, {}, {}, {}},
        {"either prefix, any case, optional prefix", "  -w /gfxthread QUICKSTART", 1,
         {{"W", 1}, {"GFXTHREAD", 1}, {"QUICKSTART", 1}}, {}, {}},
        {"required prefix", "-w /gfxthread QUICKSTART", 0,
         {{"W", 1}, {"GFXTHREAD", 1}}, {}, {invalid + "QUICKSTART"}},
        {"required prefix, word mid-line", "-W stray   -CHEAT", 0,
         {{"W", 1}, {"CHEAT", 1}}, {}, {invalid + "stray   "}},
        {"adapter number", "-R_ADAPTER 2 -W", 1, {{"R_ADAPTER", 2}, {"W", 1}}, {}, {}},
        {"adapter then option", "-R_ADAPTER -W", 1, {{"W", 1}}, {}, {}},
        {"adapter at end of line", "-W -r_adapter", 1, {{"W", 1}}, {}, {}},
        {"adapter not a number", "-R_ADAPTER two", 1, {{"R_ADAPTER", 0}}, {}, {}},
        {"adapter with sign", "-R_ADAPTER +3", 1, {{"R_ADAPTER", 3}}, {}, {}},
        {"adapter too large", "-R_ADAPTER 99999999999", 1, {{"R_ADAPTER", 2147483647}}, {}, {}},
        {"port", "/TESTSERVERPORT 2302", 1, {{"TestServerPort", 2302}}, {}, {}},
        {"text value", "-USERNAME bob -AUTOLOGIN", 1, {{"AUTOLOGIN", 1}}, {{"USERNAME", "bob"}}, {}},
        {"text at end of line keeps its last letter", "-PASSWORD hunter2", 1, {},
         {{"PASSWORD", "hunter2"}}, {}},
        {"text followed by several blanks", "-USERNAME bob    -W", 1, {{"W", 1}}, {{"USERNAME", "bob"}}, {}},
        {"quoted text", "-USERNAME \"Bob of Orvane\" -W", 1, {{"W", 1}}, {{"USERNAME", "Bob of Orvane"}}, {}},
        {"quoted text may begin with a dash", "-PASSWORD \"-x y\"", 1, {}, {{"PASSWORD", "-x y"}}, {}},
        {"unclosed quote runs to the end", "-TestServerIP \"127.0.0.1 -W", 1, {},
         {{"TestServerIP", "127.0.0.1 -W"}}, {}},
        {"empty quotes store nothing", "-USERNAME \"\" -W", 1, {{"W", 1}}, {{"USERNAME", ""}}, {}},
        {"text then option", "-USERNAME -W", 1, {{"W", 1}}, {{"USERNAME", ""}}, {}},
        {"text at end of line", "-W -USERNAME", 1, {{"W", 1}}, {{"USERNAME", ""}}, {}},
        {"first record of a name wins", "-WORKSHOP", 1, {{"WORKSHOP", 1}}, {}, {}},
        {"unknown option", "-FOO  -W", 1, {{"W", 1}}, {}, {unknown + "FOO  "}},
        {"unknown option cut to 39 characters", "-ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefgh", 1, {}, {},
         {unknown + "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abc"}},
        {"lone prefix", "- -W /", 1, {{"W", 1}}, {}, {unknown + " ", unknown}},
        {"tab is part of the word", "-W\t-CHEAT", 1, {}, {}, {unknown + "W\t-CHEAT"}},
        {"quote starts an empty name", "\"-W\" -CHEAT", 1, {{"CHEAT", 1}}, {}, {unknown + "\"-W\" "}},
        {"standard mode already set", "-STANDARDMODE -FULL", 1, {{"FULL", 1}}, {}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SShellOptions options;
        // Taken before the parse so that every int target is checked, not just those the case
        // names; a write through the wrong record shows up here.
        const std::map<std::string, int32_t> before = options.values;
        ParseCommandLineParams(c.line, options.params, c.flags);
        for (const auto& [name, start] : before) {
            const auto changed = c.changed.find(name);
            EXPECT_EQ(options.values.at(name), changed != c.changed.end() ? changed->second : start) << name;
        }
        for (const auto& [name, text] : c.texts) {
            EXPECT_EQ(options.Text(name), text) << name;
        }
        // Reading also empties the log, so each case sees its own lines, and an empty list demands
        // that nothing was logged.
        EXPECT_EQ(TakeLogLines(), c.log);
    }
}

TEST_F(CommandLineLog, EverySwitchSetsOnlyItsOwnTarget)
{
    // Supplies names and kinds alone; each parse below gets new options so that one switch cannot
    // hide another's effect.
    const SShellOptions reference;
    for (const CCommandLineParam& param : reference.params) {
        if (param.GetKind() != Kind::KIND_SET_BITS) {
            continue;
        }
        for (const std::string& line : {"-" + param.GetName(), "/" + param.GetName()}) {
            SCOPED_TRACE(line);
            SShellOptions options;
            // Both "WORKSHOP" records come here; the first one always takes the match.
            std::map<std::string, int32_t> expected = options.values;
            // For "STANDARDMODE" this changes nothing, as its target starts at 1.
            expected[param.GetName()] = 1;
            ParseCommandLineParams(line, options.params, 1);
            EXPECT_EQ(options.values, expected);
        }
    }
    // The log is not emptied inside the loop, so this one check covers every switch with both
    // prefixes.
    EXPECT_TRUE(TakeLogLines().empty());
}

TEST_F(CommandLineLog, PasswordNeverReachesTheLog)
{
    const char* const lines[] = {
        "-PASSWORD -hunter2",                // taken as an option, not as the value
        "-PASSWORD\"hunter2 hunter2\" -W",   // value stuck to the name
        "-password=hunter2",
        "PASSWORD hunter2",                  // with the prefix required: two stray words
        "/PassWord hunter2",
    };
    for (const char* line : lines) {
        // Both modes matter: without the optional prefix, stray words are logged as invalid, which
        // is another way for the value to reach the log.
        for (int32_t flags : {0, 1}) {
            SCOPED_TRACE(std::string(line) + (flags ? " prefix optional" : " prefix required"));
            SShellOptions options;
            ParseCommandLineParams(line, options.params, flags);
            for (const std::string& logged : TakeLogLines()) {
                EXPECT_EQ(logged.find("hunter2"), std::string::npos) << logged;
            }
        }
    }

    SShellOptions options;
    ParseCommandLineParams("-PASSWORD -hunter2", options.params, 1);
    // Parsed as an option of its own, the value would be logged as an unknown name. The mask has
    // eight stars for a seven-letter word, so it does not give the length away.
    EXPECT_EQ(TakeLogLines(), std::vector<std::string>{"DebugMessage:  Unknown command line parameter: ********"});
}

TEST(CommandLineSecrets, MasksThePasswordInEveryForm)
{
    struct SCase { const char* name; const char* line; const char* masked; };
    // The mask has a fixed length, so "a" and "hunter2" look alike. Blanks and quotes around the
    // value are kept, but a stuck "=" is masked with it. An unclosed quote takes the rest of the
    // line, "-W" included. A dashed value is masked although the parser reads it as an option.
    // With no value, or an empty quoted one, the line is unchanged.
    const SCase cases[] = {
        {"dash",                 "-PASSWORD hunter2",             "-PASSWORD ********"},
        {"slash, lower case",    "/password hunter2 -W",          "/password ******** -W"},
        {"no prefix, mixed case", "-W PassWord hunter2",          "-W PassWord ********"},
        {"quoted",               "-PASSWORD \"a b c\" -W",        "-PASSWORD \"********\" -W"},
        {"unclosed quote",       "-PASSWORD \"a b -W",            "-PASSWORD \"********"},
        {"several blanks",       "-PASSWORD    hunter2   -W",     "-PASSWORD    ********   -W"},
        {"stuck with equals",    "-PASSWORD=hunter2 -W",          "-PASSWORD******** -W"},
        {"stuck with quote",     "-PASSWORD\"a b\" -W",           "-PASSWORD\"********\" -W"},
        {"value with a dash",    "-PASSWORD -hunter2",            "-PASSWORD ********"},
        {"twice",                "-PASSWORD a -USERNAME b -password c", "-PASSWORD ******** -USERNAME b -password ********"},
        {"no value",             "-W -PASSWORD",                  "-W -PASSWORD"},
        {"empty quotes",         "-PASSWORD \"\" -W",             "-PASSWORD \"\" -W"},
        {"no password",          "-USERNAME bob -R_ADAPTER 1",    "-USERNAME bob -R_ADAPTER 1"},
        {"empty line",           "",                              ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MaskCommandLineSecrets(c.line), c.masked);
    }
}

TEST(CommandLineParam, FixedTextIsCutToItsBufferAndLongNamesToTwentyNineCharacters)
{
    char buffer[6];
    // Filled with a letter so that a missing terminator would show up in the string comparison.
    std::memset(buffer, 'z', sizeof(buffer));
    int32_t given = 0;
    int32_t bits = 0x7;
    std::vector<CCommandLineParam> params;
    params.emplace_back("NAME", buffer, 0, int32_t(sizeof(buffer)), Kind::KIND_FIXED_TEXT, &given);
    // The name has 30 characters and is stored as 29. The line below spells those 29 in lower
    // case, so the match also shows that the comparison ignores case.
    params.emplace_back("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", &bits, 0x2, 0, Kind::KIND_CLEAR_BITS, nullptr);
    ParseCommandLineParams("-name abcdefghij -abcdefghijklmnopqrstuvwxyz012", params, 0);

    // Six bytes hold five letters and the terminator, so "abcdefghij" ends up as "abcde".
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(params[0].GetText(), "abcde");
    EXPECT_EQ(given, 1);
    EXPECT_EQ(params[1].GetName(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012");
    // Clearing mask 0x2 from 0x7 leaves 0x5; the other bits are untouched.
    EXPECT_EQ(bits, 0x5);
}

TEST(CommandLineParam, AllocatedTextKeepsItsOwnCopy)
{
    std::vector<CCommandLineParam> params;
    params.emplace_back("USERNAME", nullptr, 0, 0, Kind::KIND_ALLOC_TEXT, nullptr);
    EXPECT_EQ(params[0].GetText(), "");
    std::string line = "-USERNAME Aldric";
    ParseCommandLineParams(line, params, 1);
    // Overwrites the source line in place: a record that pointed into it would now read as a row
    // of x.
    line.assign(line.size(), 'x');
    EXPECT_EQ(params[0].GetText(), "Aldric");
    // The length counts the terminator: six letters plus one.
    EXPECT_EQ(params[0].GetLength(), 7);
    // Copying the record carries the text along, which a vector of records relies on when it is
    // copied or grows.
    const std::vector<CCommandLineParam> copies = params;
    EXPECT_EQ(copies[0].GetText(), "Aldric");
}

TEST(CommandLineArguments, JoinsAsWindowsQuotesThem)
{
    struct SCase { const char* name; std::vector<std::string> arguments; const char* line; };
    // Quotes are added where an argument holds a blank or a tab, or is empty. Without them an
    // empty argument would vanish from the line and a spaced one would fall apart into several
    // words.
    const SCase cases[] = {
        {"none",          {},                                       ""},
        {"plain",         {"-W", "-R_ADAPTER", "1"},                "-W -R_ADAPTER 1"},
        {"with a space",  {"-USERNAME", "Bob of Orvane", "-W"},     "-USERNAME \"Bob of Orvane\" -W"},
        {"with a tab",    {"-USERNAME", "a\tb"},                    "-USERNAME \"a\tb\""},
        {"empty",         {"-PASSWORD", ""},                        "-PASSWORD \"\""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JoinCommandLineArguments(c.arguments), c.line);
    }

    const char* argv[] = {"/opt/sundermoor/sundermoor", "-USERNAME", "Bob of Orvane", "-TestServerPort", "2302"};
    // The argv form leaves out the first entry, the program's path. A count of 0 with a null array
    // gives an empty line.
    const std::string line = JoinCommandLineArguments(5, argv);
    EXPECT_EQ(line, "-USERNAME \"Bob of Orvane\" -TestServerPort 2302");
    EXPECT_EQ(JoinCommandLineArguments(0, nullptr), "");

    SShellOptions options;
    // Round trip: the quotes added by the join are taken off again by the parser, so the spaced
    // name comes back whole.
    ParseCommandLineParams(line, options.params, 1);
    EXPECT_EQ(options.Text("USERNAME"), "Bob of Orvane");
    EXPECT_EQ(options.values.at("TestServerPort"), 2302);
}
} // namespace
