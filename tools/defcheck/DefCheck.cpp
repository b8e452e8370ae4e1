// defcheck: prints what the definitions of an install folder give after
// loading, for developers checking their data. The first word names the
// command; see DefcheckCommands.h.

#include "DefcheckCommands.h"

#include <cstdio>
#include <cstring>

namespace
{
struct SDefcheckCommand
{
    const char* name;
    int (*run)(int argc, char** argv);
};

const SDefcheckCommand DEFCHECK_COMMANDS[] = {
    {"names", &RunDefcheckNames},
};
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2) {
        for (const SDefcheckCommand& command : DEFCHECK_COMMANDS) {
            if (std::strcmp(argv[1], command.name) == 0) {
                return command.run(argc - 2, argv + 2);
            }
        }
    }
    std::fprintf(stderr, "usage: defcheck <command> ...; commands:");
    for (const SDefcheckCommand& command : DEFCHECK_COMMANDS) {
        std::fprintf(stderr, " %s", command.name);
    }
    std::fprintf(stderr, "\n");
    return 1;
}
