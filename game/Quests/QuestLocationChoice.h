#pragma once

class CQuestLocationType;

// The quest location type a location made for a quest takes: the type its
// definition prefers ("PrefQuestLoc") when such a type exists, else one
// drawn from the list (GetRandomQuestLocationType, which draws nothing
// while a preferred type is found). With a reference for the caller; null
// when no type is preferred or listed. A null or unknown quest name draws
// a random type.
//
// Threads: any; the definition lists take their own locks.
CQuestLocationType* ChooseQuestLocationType(const char* questName);
