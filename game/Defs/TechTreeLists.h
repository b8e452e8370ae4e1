#pragma once

#include <cstdint>
#include <memory>

class CSaveArchive;
class CTechCategory;
class CTechTree;
class IDataDefTypeList;

// The global lists of technology categories and technology trees, each in
// creation order with one reference held per entry. Functions returning a
// definition add a reference for the caller, who releases it.
//
// Threads: the lists change only while definitions load (under their
// locks); look-ups take the same locks.

// By name hash (any letter case); null for a null name or none.
CTechCategory* FindTechCategory(const char* name);
CTechCategory* GetTechCategoryByIndex(int32_t index);
int32_t GetTechCategoryCount();
// A new category of that name, listed (no check for one of that name). Null
// only when memory runs out ("NewTechCategory FAILED - out of memory").
CTechCategory* NewTechCategory(const char* name);
int SaveAllTechCategories(CSaveArchive& archive);
// Appends the block's categories; 1 when read whole, else 0 after an
// "ERROR: " line.
int LoadAllTechCategories(CSaveArchive& archive);
void ResetTechCategories();
// Releases every category; one still held elsewhere is logged as leaked.
void DeleteAllTechCategories();
void EndLoadAllTechCategories();

CTechTree* FindTechTree(const char* name);
CTechTree* GetTechTreeByIndex(int32_t index);
int32_t GetTechTreeCount();
// A new unnamed tree, listed. Null only when memory runs out
// ("NewTechTree FAILED - out of memory").
CTechTree* NewTechTree();
int SaveAllTechTrees(CSaveArchive& archive);
int LoadAllTechTrees(CSaveArchive& archive);
void ResetTechTrees();
void DeleteAllTechTrees();
void EndLoadAllTechTrees();
// Destroys the trees a replacement set aside now. They hold references on
// the set-aside categories and technologies, whose lists commit before the
// trees' in registry order and would report those as leaks.
void CommitTechTreeReplace();
// The named tree, else the default tree; null when neither exists.
CTechTree* FindTechTreeOrDefault(const char* name);

// The registry's drivers of the two lists.
std::unique_ptr<IDataDefTypeList> CreateTechCategoryDefList();
std::unique_ptr<IDataDefTypeList> CreateTechTreeDefList();
