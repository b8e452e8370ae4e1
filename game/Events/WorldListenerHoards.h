#pragma once

class CEvent;
class CWorld;

// The world listener's steps for resource hoards and shards. Each answers 1
// when it applied the event and 0 when it refused or had nothing to do.
//
// Threads: the game thread, from the world listener.

// "Event_SpawnResourceHoard" on the deciding machine: the tile's world prop
// goes when the first flag is set; a record that holds no hoard yet makes
// one (a shard for the shard flag) of the named type with the record's hoard
// name, a random facing and the next id, and keeps it as the archive the
// other machines read; the second flag reserves the tile. Elsewhere, and for
// an unknown type or a tile off the map, nothing.
int ApplySpawnResourceHoard(CWorld& world, CEvent& event);

// "Event_RazeResourceHoard": the hoards of the tile go when the player owns
// its territory.
int ApplyRazeResourceHoard(CWorld& world, CEvent& event);
