#pragma once

#include <cstdint>
#include <memory>

class CSaveArchive;
class CUnitEyeTextureDef;
class CUnitSkinTextureDef;
class IDataDefTypeList;

// The lists of skin and of eye texture defs, each in creation order with one
// reference held on every entry. There is no lookup by name: every element
// makes a new def. Every function returning a def adds a reference for the
// caller, who releases it.
//
// Threads: every function takes its list's lock.

// The factory's steps: a new def appended, named (unless the name is null),
// one reference for the caller. Null when memory runs out
// ("NewUnitSkinTextureDef FAILED - out of memory", or "NewUnitEyeTextureDef").
CUnitSkinTextureDef* CreateUnitSkinTextureDef(const char* name);
CUnitEyeTextureDef* CreateUnitEyeTextureDef(const char* name);

int32_t GetUnitSkinTextureDefCount();
int32_t GetUnitEyeTextureDefCount();
// Null outside the list.
CUnitSkinTextureDef* GetUnitSkinTextureDefByIndex(int32_t index);
CUnitEyeTextureDef* GetUnitEyeTextureDefByIndex(int32_t index);

// A texture for a random unit of the kind (ERandomUnitKind) whose model is
// of the model type: among the defs that the model type may wear, one drawn
// by their likelihoods for the kind with platform::CrtRand. Null when no
// def fits or their likelihoods sum to 0 or less.
CUnitSkinTextureDef* PickRandomUnitSkinTextureDef(const char* modelType, int32_t randomUnitKind);
CUnitEyeTextureDef* PickRandomUnitEyeTextureDef(const char* modelType, int32_t randomUnitKind);

// The blocks of the definition image: an int32 count, then each record.
void SaveUnitSkinTextureDefs(CSaveArchive* archive);
void SaveUnitEyeTextureDefs(CSaveArchive* archive);
// Appends the block's defs. 1 when read whole; otherwise an "ERROR: " line,
// 0, and nothing of the block stays listed.
int LoadUnitSkinTextureDefs(CSaveArchive* archive);
int LoadUnitEyeTextureDefs(CSaveArchive* archive);
// Every def back to its defaults, kept in the list.
void ResetUnitSkinTextureDefs();
void ResetUnitEyeTextureDefs();
// Drops every def; one still held elsewhere is logged and left to its holder.
void ReleaseUnitSkinTextureDefs();
void ReleaseUnitEyeTextureDefs();

// The registry's drivers of the two lists.
std::unique_ptr<IDataDefTypeList> CreateUnitSkinTextureDefList();
std::unique_ptr<IDataDefTypeList> CreateUnitEyeTextureDefList();
