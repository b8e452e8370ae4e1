#pragma once

#include <cstdint>
#include <string>

// The player's own definition files in the user's folder: every "*.xml" of
// the "Items" folder (written by CGameItemType::WriteUserItemFile) and of
// the "Units" folder (unit designs, written by CUnitType::WriteDesignFile),
// of the "Race" folder (customised factions) and of the "Effects" folder
// (effect sequencers, as the effect editor writes them).
// They are read after the game's definitions (from the XML folders or the
// image), so a definition of a built-in name replaces the built-in one; each
// such replacement is logged with a "WARNING: " line naming the file and the
// definition. A file that does not parse gives an "ERROR: " line and none of
// its definitions.
//
// Threads: the loading thread, before the end-of-load steps run.

// Answer the number of files that could not be read; a missing folder has
// none.
uint32_t LoadUserItemFiles(const std::string& userFolder);
uint32_t LoadUserUnitDesigns(const std::string& userFolder);
// The customised factions of the "Race" folder (CFactionConfig::SaveAsXml).
uint32_t LoadUserFactionFiles(const std::string& userFolder);
// The race types made at run time, in the "RaceTypes" folder
// (CRaceType::SaveAsXml); read before the factions that name them.
uint32_t LoadUserRaceTypeFiles(const std::string& userFolder);
// The effect sequencers of the "Effects" folder; one of a built-in name
// refills the built-in sequencer.
uint32_t LoadUserEffectFiles(const std::string& userFolder);
// The map stamps the map editor saved, in the "Stamps" folder; one of a
// built-in name refills the built-in stamp.
uint32_t LoadUserStampFiles(const std::string& userFolder);
