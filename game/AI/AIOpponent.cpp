#include "game/AI/AIOpponent.h"

CAIOpponent::CAIOpponent() = default;
