#pragma once

#include "game/Defs/FactionConfig.h"

// The faction in play: a player's own copy of its faction definition, made
// when the player is created, so that what the game changes on it never
// reaches the definition. Lives as long as the player holding it (one
// reference); it is in no list and is deleted at its last release.
//
// TODO: the seven appearance slots (colour and texture per skin, hair,
// clothing and building part) join once unit and city graphics read them.
class CFaction : public CFactionConfig
{
public:
    // A copy of the definition under the definition's internal name.
    explicit CFaction(const CFactionConfig& definition);
    ~CFaction() override;
};

// A new faction in play copied from the definition, with one reference for
// the caller; null for a null definition or when memory runs out.
CFaction* CreateFactionFromConfig(const CFactionConfig* definition);
