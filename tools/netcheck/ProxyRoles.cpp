#include "tools/netcheck/NetCheckRoles.h"

#include <cstdio>

int RunCoordinatorRole(const SNetCheckOptions&)
{
    std::fprintf(stderr, "ERROR: role not built\n");
    return 2;
}

int RunProxyServerRole(const SNetCheckOptions&)
{
    std::fprintf(stderr, "ERROR: role not built\n");
    return 2;
}

int RunProxyClientRole(const SNetCheckOptions&)
{
    std::fprintf(stderr, "ERROR: role not built\n");
    return 2;
}
