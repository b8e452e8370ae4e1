#include "engine/Services/CommandLineParser.h"
#include "engine/Shell/EntryPoint.h"
#include "game/OrvaneShell.h"

int main(int argc, char** argv)
{
    // The shell reads its options from one command-line text, as it always has.
    const std::string commandLine = JoinCommandLineArguments(argc, argv);
    return RunGameProgram(&CreateGameShell, commandLine, 1);
}
