#include "tools/netcheck/NetCheckRoles.h"

#include <cstdio>

// Waits for: CMultiplayerEngine
int RunListingRole(const SNetCheckOptions&)
{
    std::fprintf(stderr, "ERROR: role not built\n");
    return 2;
}
