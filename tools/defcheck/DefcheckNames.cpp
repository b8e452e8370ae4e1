// defcheck names RULESET [--seed N] [--count K] [--install FOLDER]: loads the
// definitions of the install folder (the current folder by default), seeds
// the random numbers and prints K names of the ruleset, one a line. One seed
// always gives the same names.

#include "DefcheckCommands.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/NameGenerator.h"
#include "game/Shell/HeadlessGame.h"
#include "platform/os/CrtRandom.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
struct SNamesOptions
{
    std::string ruleset;
    uint32_t seed = 1;
    uint32_t count = 10;
    std::string install = ".";
};

bool ParseNamesNumber(const char* text, uint32_t& value)
{
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool ParseNamesOptions(int argc, char** argv, SNamesOptions& options)
{
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--seed" && hasValue) {
            if (!ParseNamesNumber(argv[++i], options.seed)) {
                return false;
            }
        } else if (word == "--count" && hasValue) {
            if (!ParseNamesNumber(argv[++i], options.count)) {
                return false;
            }
        } else if (word == "--install" && hasValue) {
            options.install = argv[++i];
        } else if (options.ruleset.empty() && word.rfind("--", 0) != 0) {
            options.ruleset = word;
        } else {
            return false;
        }
    }
    return !options.ruleset.empty();
}
} // namespace

int RunDefcheckNames(int argc, char** argv)
{
    SNamesOptions options;
    if (!ParseNamesOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: defcheck names RULESET [--seed N] [--count K] [--install FOLDER]\n");
        return 1;
    }
    if (LoadHeadlessDefinitions(options.install) == 0) {
        std::fprintf(stderr, "defcheck: the definitions of '%s' could not be read\n", options.install.c_str());
        return 1;
    }
    int result = 0;
    const CNameGenerator* generator = GetNameGenerator();
    if (generator == nullptr || generator->FindRuleset(options.ruleset.c_str()) == nullptr) {
        std::fprintf(stderr, "defcheck: no ruleset '%s' and no \"Default\"\n", options.ruleset.c_str());
        result = 1;
    } else {
        platform::CrtSrand(options.seed);
        for (uint32_t i = 0; i < options.count; ++i) {
            std::string name;
            generator->GenerateName(options.ruleset.c_str(), name);
            std::printf("%s\n", name.c_str());
        }
    }
    UnloadHeadlessDefinitions();
    return result;
}
