/*
 * Hands out the installed unit queries, or a default that knows no champions and gives empty names
 * while none is installed. The pointer is borrowed and atomic, and storing null brings the default
 * back.
 */
#include "game/Player/IPlayerUnitQueries.h"

#include <atomic>

namespace
{
class CNoPlayerUnitQueries : public IPlayerUnitQueries
{
public:
    bool IsChampion(const CBasicGameObject*) const override { return false; }
    const char* GetUnitTypeName(const CBasicGameObject*) const override { return ""; }
    const char* GetUnitName(const CBasicGameObject*) const override { return ""; }
};

CNoPlayerUnitQueries g_NoQueries;
std::atomic<IPlayerUnitQueries*> g_Queries{nullptr};
} // namespace

void SetPlayerUnitQueries(IPlayerUnitQueries* queries)
{
    g_Queries.store(queries);
}

const IPlayerUnitQueries& GetPlayerUnitQueries()
{
    IPlayerUnitQueries* queries = g_Queries.load();
    return queries != nullptr ? *queries : g_NoQueries;
}
