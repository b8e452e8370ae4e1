#pragma once

class CSectorMapper;

// The sector mapper of the tactical battle map: the tactical battle sets it
// when it builds its map and clears it when the map goes; the game object
// manager gives it to every tactical unit it creates. Borrowed: the battle
// owns the mapper.
//
// Threads: game thread only.
void SetTacticalSectorMapper(CSectorMapper* sectorMapper);
// Null while no tactical map exists.
CSectorMapper* GetTacticalSectorMapper();
