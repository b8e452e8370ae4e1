#pragma once

#include <cstdint>
#include <memory>

class CCampaignDef;
class CSaveArchive;
class IDataDefTypeList;

// The campaign list: every CCampaignDef in creation order, one reference
// held on each. Functions returning a def add a reference for the caller.
//
// Threads: the list has a recursive lock; every operation takes it.

// The def of that exact name unchanged when listed (a second element of the
// name adds to the first); else a new one, named and appended. Null, logged
// "NewCampaignDef FAILED - out of memory", when it cannot be made.
CCampaignDef* NewCampaignDef(const char* name);
// The first def whose internal name equals the name exactly (letter case
// counts); null for a null name or none.
CCampaignDef* FindCampaignDef(const char* name);
// Null out of range.
CCampaignDef* GetCampaignDefByIndex(int32_t index);
int32_t GetCampaignDefCount();

// The end of loading of every def.
int FinishLoadingCampaignDefs();
// An int32 count, then each def's record. 1 when written.
int SaveCampaignDefs(CSaveArchive& archive);
// Appends the block's defs; 0 after an "ERROR: " line, the block's defs
// dropped again.
int LoadCampaignDefs(CSaveArchive& archive);
// CCampaignDef::Reset on every def.
void ResetCampaignDefs();
// Destroys every def and empties the list.
void UnloadCampaignDefs();

// The registry's driver of the list (tag "Campaign").
std::unique_ptr<IDataDefTypeList> CreateCampaignDefList();
