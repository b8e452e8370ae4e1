#pragma once

#include <cstdint>
#include <memory>

class CResourceType;
class CSaveArchive;
class IDataDefTypeList;

// The resource-type list and the shard-type list, in creation order, each
// holding one reference on its types. Functions returning a type add a
// reference for the caller, who releases it.
//
// Threads: the lists change only while definitions load (under their
// locks); lookups take the same locks.

// By "Type" text (name hash, so ignoring case); null when none.
CResourceType* FindResourceType(const char* type);
// By internal name (name hash); null for a null name or none.
CResourceType* FindResourceTypeTimed(const char* name);
CResourceType* GetResourceTypeByIndex(int32_t index);
int32_t GetResourceTypeCount();
// The display name of the type of that Type text, borrowed; null when none.
const char* GetResourceTypeDisplayNameByType(const char* type);
// The Global flag of the type of that Type text; 0 when none.
int32_t IsResourceTypeGlobal(const char* type);
// The registry's steps for "ResourceType" and "ResourceShardType": the
// listed type of that name as it stands, or a new one (a shard type has
// IsShard set). Null only when memory runs out.
CResourceType* FindOrCreateResourceType(const char* name);
CResourceType* FindOrCreateResourceShardType(const char* name);

// By internal name.
CResourceType* FindResourceShardType(const char* name);
int32_t GetResourceShardTypeCount();
CResourceType* GetResourceShardTypeByIndex(int32_t index);

// The registry's drivers of the two lists.
std::unique_ptr<IDataDefTypeList> CreateResourceTypeDefList();
std::unique_ptr<IDataDefTypeList> CreateResourceShardTypeDefList();
