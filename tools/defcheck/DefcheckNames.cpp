// defcheck names RULESET [--seed N] [--count K]: seeds the random numbers
// and prints K names of the ruleset, one a line. One seed always gives the
// same names.

#include "Defcheck.h"

#include "game/Defs/NameGenerator.h"
#include "platform/os/CrtRandom.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
struct SNamesOptions
{
    std::string ruleset;
    uint32_t seed = 1;
    uint32_t count = 10;
};

bool ParseNamesNumber(const std::string& text, uint32_t& value)
{
    // Read as long long so that the range is checked before narrowing: 4294967295 passes,
    // 4294967296 is refused, and -1 is refused instead of wrapping to 4294967295.
    long long number = 0;
    if (!ParseDefcheckNumber(text, number) || number < 0 || number > 0xFFFFFFFFll) {
        return false;
    }
    value = uint32_t(number);
    return true;
}

bool ParseNamesOptions(const std::vector<std::string>& arguments, SNamesOptions& options)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // Without a value after it, "--seed" falls through to the last branch and is refused,
        // since a word starting with "--" cannot be the ruleset. The ruleset may stand before or
        // after the options, but a second bare word is refused.
        if (word == "--seed" && hasValue) {
            if (!ParseNamesNumber(arguments[++i], options.seed)) {
                return false;
            }
        } else if (word == "--count" && hasValue) {
            if (!ParseNamesNumber(arguments[++i], options.count)) {
                return false;
            }
        } else if (options.ruleset.empty() && word.rfind("--", 0) != 0) {
            options.ruleset = word;
        } else {
            return false;
        }
    }
    return !options.ruleset.empty();
}
} // namespace

int RunDefcheckNames(const std::vector<std::string>& arguments)
{
    SNamesOptions options;
    if (!ParseNamesOptions(arguments, options)) {
        std::fprintf(stderr, "usage: defcheck names RULESET [--seed N] [--count K]\n");
        return 2;
    }
    int result = 0;
    const CNameGenerator* generator = GetNameGenerator();
    if (generator == nullptr || generator->FindRuleset(options.ruleset.c_str()) == nullptr) {
        result = ReportDefcheckError("no ruleset '" + options.ruleset + "' and no \"Default\"");
    } else {
        // Seeded once, before the loop: seeding inside it would restart the sequence for each
        // name. A larger count therefore extends the list of a smaller one. A count of 0 prints
        // nothing and succeeds.
        platform::CrtSrand(options.seed);
        for (uint32_t i = 0; i < options.count; ++i) {
            std::string name;
            generator->GenerateName(options.ruleset.c_str(), name);
            std::printf("%s\n", name.c_str());
        }
    }
    return result;
}
