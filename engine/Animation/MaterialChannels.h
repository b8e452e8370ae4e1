#pragma once

#include <cstdint>

// The material-channel table: upper-case material names mapped to the
// material IDs by which meshes pick their texture channels. The shell fills
// it at start-up; the model loaders read it while they load on any thread.
//
// Threads: any thread; one process-wide mutex guards the table.

// Empties the table; the largest ID and the default ID go back to 0.
void ClearMaterialChannelNames();
// Stores the name in upper case with the ID; a later registration of the same
// name replaces the ID. An ID at least as large as the largest so far becomes
// the largest. A null name does nothing.
void RegisterMaterialChannelName(const char* name, int32_t id);
// The ID GetMaterialID answers for a name the table does not hold (0 until set).
void SetDefaultMaterialChannel(int32_t id);
// The ID registered for the name without regard to letter case, else the
// default ID. A null name is taken as empty.
int32_t GetMaterialID(const char* name);
int32_t GetMaxMaterialID();

// Empties the table, then registers the meshes' standard channel names with
// their IDs ("FACTION" 0, "SKIN" 1, ... "CLIFFSIDE" 17); a name not among
// them maps to "TRANS" (11), the plain see-through channel.
void RegisterStandardMaterialChannels();
