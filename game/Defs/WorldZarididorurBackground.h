#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CSaveArchive;
class IDataDefTypeList;

// One background picture of the pages about the world (XML element
// "WorldZarididorurBackground", type id 105); the lore book lists them by
// position.
//
// Threads: filled by one loading thread, then read only.
class CWorldZarididorurBackground : public CDataDefObject
{
public:
    static constexpr const char* TAG = "WorldZarididorurBackground";
    static constexpr int32_t TYPE_ID = 105;

    CWorldZarididorurBackground();
    ~CWorldZarididorurBackground() override;

    // After the base: Image. 1 when read whole; 0 for a null archive or a
    // short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "InternalName" (not forced) and "Image" in any letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Image emptied.
    void ClearData() override;

    const std::string& GetImage() const { return m_Image; }
    // The position in the list when the background was created by name; -1
    // for one read from the image. Kept apart from the base record's words,
    // which the XML loader fills with its origin.
    int32_t GetListIndex() const { return m_ListIndex; }
    void SetListIndex(int32_t index) { m_ListIndex = index; }

private:
    std::string m_Image;
    int32_t m_ListIndex = -1;
};

// The list of world backgrounds; one reference held on each. Threads: every
// function locks.

// A new background of that name (no check for one already listed), its
// list position recorded, appended; a reference for the caller.
// Null, logged, when out of memory.
CWorldZarididorurBackground* NewWorldZarididorurBackground(const char* name);
int32_t GetWorldZarididorurBackgroundCount();
// The image of the background at the index, borrowed; null out of range.
const char* GetWorldZarididorurBackgroundImage(int32_t index);
void SaveAllWorldZarididorurBackgrounds(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's backgrounds dropped again.
int LoadAllWorldZarididorurBackgrounds(CSaveArchive* archive);
void ResetWorldZarididorurBackgrounds();
void DeleteAllWorldZarididorurBackgrounds();

// The list for the definition registry (tag "WorldZarididorurBackground").
std::unique_ptr<IDataDefTypeList> CreateWorldZarididorurBackgroundDefList();
