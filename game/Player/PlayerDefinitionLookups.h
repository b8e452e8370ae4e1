#pragma once

class CDataDefObject;
class CFactionConfig;
class CLogoType;
class CResourceType;
class CPlayer;
class CTaxRateDef;
class CUnitType;

// The few look-ups by name through which a player (and what it stores) finds
// its definitions in the loaded lists. Each answer carries a reference for
// the caller, who releases it; null when nothing is found.
//
// Threads: any thread, once definitions are loaded (the lists lock).

// By internal name, else by the economic key (the type's "Type" text).
CResourceType* FindPlayerResourceType(const char* name);
// The rate the global record names as "DefaultTaxRateDef"; null without a
// global record.
CTaxRateDef* FindDefaultTaxRateDef();
// The crest the faction prefers ("PreferredLogoType"), found by exact
// internal name in the crest list.
CLogoType* FindFactionLogoType(const CFactionConfig& faction);
// The unit type the player's faction names as its trader (the walker of its
// caravans and trade roads); null without a player or such a type.
CUnitType* FindPlayerTraderUnitType(const CPlayer* player);
