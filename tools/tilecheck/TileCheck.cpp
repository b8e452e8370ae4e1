// tilecheck: loads terrain and tile-design data as the game does and prints
// what it made of it, one command a run.
//
//   tilecheck mesh [--install DIR] [--material ID] FILE
//   tilecheck design [--install DIR] [--user DIR] NAME

#include "tools/tilecheck/TileCheckCommands.h"

#include <cstdio>
#include <cstring>

namespace
{
struct STileCheckCommand
{
    const char* name;
    int (*run)(int argc, char** argv);
};

constexpr STileCheckCommand TILECHECK_COMMANDS[] = {
    {"mesh", RunTileCheckMesh},
    {"design", RunTileCheckDesign},
};
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2) {
        for (const STileCheckCommand& command : TILECHECK_COMMANDS) {
            if (std::strcmp(argv[1], command.name) == 0) {
                return command.run(argc - 1, argv + 1);
            }
        }
    }
    std::fprintf(stderr, "usage: tilecheck mesh [--install DIR] [--material ID] FILE\n"
                         "       tilecheck design [--install DIR] [--user DIR] NAME\n");
    return 2;
}
