#pragma once

#include <cstdint>
#include <memory>

class CQuestLocationType;
class CSaveArchive;
class IDataDefTypeList;

// The quest location type list, in creation order, holding one reference on
// each type. Functions returning a type add a reference for the caller.
//
// Threads: the list has a recursive lock; every operation takes it.

// Exact, case-sensitive compare of the internal name; null when none.
CQuestLocationType* FindQuestLocationType(const char* name);
// Null out of range.
CQuestLocationType* GetQuestLocationTypeByIndex(int32_t index);
int32_t GetQuestLocationTypeCount();
// The index of the type in the list; -1 when it is not listed.
int32_t GetQuestLocationTypeIndex(const CQuestLocationType* type);
// Up to 20 draws of CrtRand() modulo the list's size, the first drawn type;
// null for an empty list (nothing drawn).
CQuestLocationType* GetRandomQuestLocationType();
// The listed type of that name, its child lists emptied; else a new one
// listed.
CQuestLocationType* NewQuestLocationType(const char* name);

// An int32 count, then each record. 1 when written.
int SaveQuestLocationTypes(CSaveArchive& archive);
// Appends the block's types; 0 after an "ERROR: " line, the block's types
// dropped.
int LoadQuestLocationTypes(CSaveArchive& archive);
void ResetQuestLocationTypes();
// Every type's end of loading; the number of types that reported a failure.
int32_t FinishLoadingQuestLocationTypes();
void UnloadQuestLocationTypes();

// The registry's driver of the list (tag "QuestLocationType").
std::unique_ptr<IDataDefTypeList> CreateQuestLocationTypeDefList();
