#pragma once

#include <cstdint>

class CFlavorText_GenericTagReplacer;
class CPlayer;

// The tags a computer player's words are filled with when they are shown:
// the conversation set of the conversation and trade proposal popups and
// the faction set of the intro book. Each source that yields no text leaves
// its tag out of the replacer (texts that require it are not chosen; a text
// that holds it anyway shows it as written); an empty text enters the tag
// with an empty text (it disappears).
//
// Threads: game thread. The best champion and monster are read through the
// world's unit list (CWorld::GetBestChampion), which takes the unit lock
// only while it copies the list.

// What the conversation's payload adds to the players' own tags.
struct SConversationTagInputs
{
    // False for the trade proposal popup: the rows only a conversation
    // fills ("[S_TECHPOINTS]", "[BEST_CHAMPION]" ...) stay out.
    bool conversation = true;
    int32_t otherPlayer = -1;   // a player index, -1 for none
    float goldOffer = 0.0f;     // gold the speaker gives
    float goldDemand = 0.0f;    // gold the speaker asks
    int32_t treatyTypeId = -1;
};

// speaker (S) speaks to listener (L); both must be given.
void FillConversationTags(CFlavorText_GenericTagReplacer& replacer, CPlayer& speaker, CPlayer& listener,
                          const SConversationTagInputs& inputs);

// "[FactionNameLong]", "[FactionNameShort]", "[LeaderName]", "[LeaderHisHer]"
// and "[LeaderManWoman]" (both left out without a sovereign), "[WorldName]".
void FillFactionTags(CFlavorText_GenericTagReplacer& replacer, CPlayer& player);
