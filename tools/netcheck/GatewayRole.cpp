#include "tools/netcheck/NetCheckRoles.h"

#include <cstdio>

int RunGatewayRole(const SNetCheckOptions&)
{
    std::fprintf(stderr, "ERROR: role not built\n");
    return 2;
}
