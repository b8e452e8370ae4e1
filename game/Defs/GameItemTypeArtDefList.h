#pragma once

#include <memory>
#include <string>

class CDataDefObject;
class CGameItemTypeArtDef;
class CSaveArchive;
class IDataDefTypeList;

// The one list of item art defs, in creation order, holding one reference
// on each; and the unit model type that art looks-ups use when none is
// given. Every function returning an art def adds a reference for the
// caller. Name look-ups compare the name hash and then the name itself (any
// letter case), so two names sharing a hash never find each other.
//
// Threads: the loading threads create art defs while others are read; every
// function takes the list's recursive lock, and a creation looks up and
// appends under one hold.

// Null for a null or empty name or none listed.
CGameItemTypeArtDef* FindGameItemTypeArtDef(const char* name);
// The definition factory's step for "GameItemTypeArtDef": the listed art
// def of that name (a second element reads into it: its packs are found
// again by name), else a new one listed. Null for a null or empty name.
CGameItemTypeArtDef* CreateGameItemTypeArtDef(const char* name);
int32_t GetGameItemTypeArtDefCount();

// The list's block of the definition image: an int32 count, then each art
// def's record. Load appends; 1 when read whole, else 0 (logged) and the
// block's art defs dropped.
void SaveGameItemTypeArtDefs(CSaveArchive* archive);
int LoadGameItemTypeArtDefs(CSaveArchive* archive);
// Releases the packs of every art def (the art defs stay listed).
void ResetGameItemTypeArtDefs();
// Drops the list's reference on every art def and empties the list.
void DestroyGameItemTypeArtDefs();

// Null stores the empty text.
void SetDefaultItemModelType(const char* modelType);
std::string GetDefaultItemModelType();
// At the start of a game: the "UnitModelType" of the faction's
// "GenericUnitType_Male" unit type; the empty text for a null faction, a
// definition that is no faction, or a unit type that is not loaded.
void SetDefaultItemModelTypeForFaction(const CDataDefObject* faction);

// The list's driver of the definition framework (tag "GameItemTypeArtDef").
std::unique_ptr<IDataDefTypeList> CreateGameItemTypeArtDefDefList();
