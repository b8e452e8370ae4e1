#pragma once

#include "game/Game/ReportItem.h"

class CCity;
class CPlayer;

// The notices of war: a declaration and a conquered city. Their texts come
// from the string table "General" and are formatted with the players'
// short names; a table text that does not fit its arguments is logged and
// our own text is used instead.

// Player a declared war on player b; nothing is set unless both are given.
// The wording depends on whether a or b is the local player.
class CReportItem_DeclareWar : public CReportItem
{
public:
    CReportItem_DeclareWar(const CPlayer* a, const CPlayer* b);
};

// Player a took the city from player b; nothing is set unless both players
// are given. Plays the notice's sound.
class CReportItem_CityConquered : public CReportItem
{
public:
    CReportItem_CityConquered(const CPlayer* a, const CPlayer* b, const CCity* city);
};
