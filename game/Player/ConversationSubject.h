#pragma once

#include <cstdint>
#include <string>

// What a player's current conversation with another is about, as the
// conversation and trade proposal popups read it: the gold of a tribute
// demanded, the other party a proposal names (a war to join), and the text
// the speaker attached. A computer player's conversation sets it on the game
// thread when its request to talk is delivered; a player that never raised
// one keeps the defaults.
struct SConversationSubject
{
    int32_t tribute = 0;        // gold, as asked; the answer clamps it
    int32_t otherPlayer = -1;   // player index, -1 for none
    bool hasOtherName = false;
    std::string otherName;
    bool hasSpecificText = false;
    std::string specificText;
};
