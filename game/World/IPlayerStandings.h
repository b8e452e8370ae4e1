#pragma once

#include <cstdint>

class CPlayer;

// The facts about a player that the end of a game and the first turn need
// but that belong to the diplomacy, research and computer-player parts:
// team, alliances, technologies, power rating, allegiance, and the setting
// of relation levels and move lists. Those parts install their answers; the
// default knows no team, no alliance, no shared allegiance, no war, and sets
// nothing; it answers the player's own technology count and power rating.
//
// Threads: the game thread.
class IPlayerStandings
{
public:
    virtual ~IPlayerStandings() = default;

    // -1: no team.
    virtual int32_t GetTeam(const CPlayer& player) const { (void)player; return -1; }
    virtual bool IsAlliedWith(const CPlayer& player, const CPlayer& other) const
    {
        (void)player;
        (void)other;
        return false;
    }
    // The technologies the player's manager has unlocked (0 without one).
    virtual uint32_t GetTechnologiesAcquired(const CPlayer& player) const;
    // The player's power rating as its last economy step left it.
    virtual uint32_t GetPowerRating(const CPlayer& player) const;
    virtual bool IsSameAllegiance(const CPlayer& player, const CPlayer& other) const
    {
        (void)player;
        (void)other;
        return false;
    }
    // One direction only; callers set both.
    virtual void SetRelationLevel(CPlayer& player, const CPlayer& other, int32_t level)
    {
        (void)player;
        (void)other;
        (void)level;
    }
    // At war with a living major player; the map music turns grim then.
    virtual bool IsAtWarWithMajorPlayer(const CPlayer& player) const { (void)player; return false; }
};

// Borrowed; null puts the default back. Never null.
void SetPlayerStandings(IPlayerStandings* standings);
IPlayerStandings& GetPlayerStandings();
