#pragma once

#include <string>

class CCity;
class CCustomListBox;

// Helpers of the lore book's city page (the pages themselves:
// LoreBookSubjectPages.h).
//
// Threads: game thread.

// The header "Actions" and the one-button rows "ImproveCity", "TrainUnits",
// "RenameCity", and "RazeCity" when the owner may raze; nothing without a
// grid.
void AddCityActionButtons(const CCity* city, CCustomListBox* grid);
// "CityLevelUp" with the population the next level needs when the hub's
// type has a "Population" level barrier with an upgrade, else
// "CityCannotLevelUpMax"; empty without a hub or its type.
std::string MakeCityLevelLine(const CCity& city);
