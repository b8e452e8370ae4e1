#pragma once

#include <cstdint>

class CBasicGameObject;

// What the player asks of its units before the unit classes exist: whether
// a unit is a champion, the internal name of its unit type and its name.
// The unit classes install an implementation; until then no object is a
// champion and names are empty.
//
// Threads: any thread may ask; the installer installs before and uninstalls
// after every asker runs.
class IPlayerUnitQueries
{
public:
    virtual ~IPlayerUnitQueries() = default;

    // The queries take a non-null object; texts are never null.
    virtual bool IsChampion(const CBasicGameObject* unit) const = 0;
    virtual const char* GetUnitTypeName(const CBasicGameObject* unit) const = 0;
    virtual const char* GetUnitName(const CBasicGameObject* unit) const = 0;
};

// Borrowed: the installer keeps it alive until it installs null, which
// restores the default.
void SetPlayerUnitQueries(IPlayerUnitQueries* queries);
// The installed queries or the default: never null.
const IPlayerUnitQueries& GetPlayerUnitQueries();
