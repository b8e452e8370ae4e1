/*
 * Holds the installed first-turn steps; null selects a default that does nothing, so callers need
 * no check.
 */
#include "game/World/ITurnZeroSteps.h"

namespace
{
ITurnZeroSteps g_DefaultTurnZeroSteps;
ITurnZeroSteps* g_TurnZeroSteps = &g_DefaultTurnZeroSteps;
}

void SetTurnZeroSteps(ITurnZeroSteps* value)
{
    g_TurnZeroSteps = value != nullptr ? value : &g_DefaultTurnZeroSteps;
}

ITurnZeroSteps& GetTurnZeroSteps()
{
    return *g_TurnZeroSteps;
}
