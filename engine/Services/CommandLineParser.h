#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One option the program understands on its command line: its name, the
// variable it sets and how. The caller owns the records and the variables
// they point at, and reads the results after ParseCommandLineParams.
//
// Threads: a record belongs to the thread that parses with it.
class CCommandLineParam
{
public:
    enum : int32_t
    {
        KIND_FIXED_TEXT = 1,   // the value is copied into the caller's char buffer of Length characters
        KIND_INT = 2,          // the value is read as a decimal int32_t
        KIND_SET_BITS = 4,     // *target |= mask; takes no value
        KIND_CLEAR_BITS = 8,   // *target &= ~mask; takes no value
        KIND_ALLOC_TEXT = 16,  // the value is kept by the record itself
    };

    // Names longer than MAX_NAME_LENGTH characters are cut to it. Target is a
    // char buffer for KIND_FIXED_TEXT, an int32_t for the int and bit kinds and
    // is not used for KIND_ALLOC_TEXT; a null target makes the option match but
    // store nothing. Given, when not null, receives 1 whenever the option is
    // matched.
    CCommandLineParam(const char* name, void* target, int32_t mask, int32_t length, int32_t kind,
                      int32_t* given);

    static constexpr size_t MAX_NAME_LENGTH = 29;

    // The value stored for a text kind; empty for other kinds and when no value
    // arrived.
    std::string GetText() const;

    const std::string& GetName() const;
    int32_t GetKind() const;

    // For KIND_ALLOC_TEXT the size of the value plus its terminator once one
    // was stored.
    int32_t GetLength() const;

private:
    friend void ParseCommandLineParams(const std::string& commandLine, std::vector<CCommandLineParam>& params,
                                       int32_t flags);

    void StoreText(const std::string& value);
    void StoreInt(int32_t value);
    void ApplyBits();

    std::string m_Name;
    void* m_Target;           // borrowed from the caller
    int32_t m_Mask;
    int32_t m_Length;
    int32_t m_Kind;
    int32_t* m_Given;         // borrowed from the caller, may be null
    std::string m_AllocatedText;
    bool m_HasAllocatedText = false;
};

// Flag bit 0 of ParseCommandLineParams: a name without "-" or "/" is taken as
// an option. The game shell passes it.
constexpr int32_t COMMAND_LINE_PREFIX_OPTIONAL = 1;

// Walks the command line once and stores the options found through their
// records; a name is matched without regard to ASCII case, the first record of
// a name winning. Nothing aborts: a word without "-" or "/" (when the prefix is
// required) and a name no record has are logged and skipped. Those log lines
// never show the value of a "PASSWORD" option; they show "********" in its place.
void ParseCommandLineParams(const std::string& commandLine, std::vector<CCommandLineParam>& params,
                            int32_t flags);

// The command line with every "PASSWORD" value replaced by "********", for the
// log. The option is recognised in any letter case, after "-", "/" or no
// prefix, with its value in the next word or in double quotes (then only the
// text between the quotes is replaced), and with a value stuck to the name
// ("-PASSWORD=x", "-PASSWORDx"). A value beginning with "-" is masked too,
// although the parser does not take it as the password.
std::string MaskCommandLineSecrets(const std::string& commandLine);
// The same rule for the values of any one option (a crash report also hides
// the user name, for one).
std::string MaskCommandLineOption(const std::string& commandLine, std::string_view optionName);

// Joins arguments into one command line as Windows would quote it: an argument
// that is empty or holds a space or tab goes in double quotes. A double quote
// inside an argument cannot be carried, since the parser ends a quoted value at
// the next quote; it is passed as it is.
std::string JoinCommandLineArguments(const std::vector<std::string>& arguments);

// The same for main's arguments, leaving out the program name in argv[0].
std::string JoinCommandLineArguments(int argc, const char* const* argv);
