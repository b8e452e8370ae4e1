#pragma once

class CAbilityBonusOption;
class CCity;
class CEventData_ApplyCityLevelBonus;
class CPlayer;

// A trophy (an option of a "City_Trophy" ability bonus) goes onto a city
// with the level-up bonus event, "Event_ApplyCityLevelUpBonuses", every
// bonus carrying the source name "Trophy". The bonuses name their trophy
// by its shown name (its display name, else its internal name) as their
// source display name: that is how the host and every machine find which
// pending trophy an event places.
//
// Threads: game thread.

constexpr const char* TROPHY_BONUS_SOURCE = "Trophy";

// The trophy's game modifiers, in order, as bonuses of the record (source
// "Trophy", the trophy's shown name and icon, source type of an ability
// bonus option). No target is set: the event's city takes them.
void AddTrophyBonuses(CEventData_ApplyCityLevelBonus& record, const CAbilityBonusOption& trophy);
// Whether the record's first bonus comes from a trophy.
bool IsTrophyBonusRecord(const CEventData_ApplyCityLevelBonus& record);
// Of the player's pending trophies, the first whose shown name the record's
// first bonus carries; with a reference for the caller, or null.
CAbilityBonusOption* FindPendingTrophyOfRecord(const CPlayer& player, const CEventData_ApplyCityLevelBonus& record);
