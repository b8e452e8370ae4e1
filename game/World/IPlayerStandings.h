#pragma once

#include <cstdint>

class CPlayer;

// The facts about a player that the end of a game and the first turn need
// but that belong to the diplomacy, research and computer-player parts:
// team, alliances, technologies, power rating, allegiance, and the setting
// of relation levels and move lists. Those parts install their answers; the
// default knows no team, no alliance, no technology, a power rating of 0,
// no shared allegiance, no war, and sets nothing.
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
    virtual uint32_t GetTechnologiesAcquired(const CPlayer& player) const { (void)player; return 0; }
    virtual uint32_t GetPowerRating(const CPlayer& player) const { (void)player; return 0; }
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
