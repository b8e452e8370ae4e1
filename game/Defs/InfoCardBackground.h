#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CSaveArchive;
class IDataDefTypeList;

// A picture drawn behind a unit's info card (XML element
// "InfoCardBackground", type id 104) and whether it is stretched to the
// card. Unit types name theirs and are linked to it after loading.
//
// Threads: filled by one loading thread, then read only; the list's lock
// guards the list.
class CInfoCardBackground : public CDataDefObject
{
public:
    static constexpr const char* TAG = "InfoCardBackground";
    static constexpr int32_t TYPE_ID = 104;

    CInfoCardBackground();
    ~CInfoCardBackground() override;

    // After the base: StretchToFit (int32), Image. 1 when read whole; 0 for
    // a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "Image" and "StretchToFit" in any letter case; any other tag is
    // ignored. Always 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Image emptied, StretchToFit 0.
    void ClearData() override;

    const std::string& GetImage() const { return m_Image; }
    int32_t GetStretchToFit() const { return m_StretchToFit; }
    // The position in the list when the background was created by name; -1
    // for one read from the image. Kept apart from the base record's words,
    // which the XML loader fills with its origin.
    int32_t GetListIndex() const { return m_ListIndex; }
    void SetListIndex(int32_t index) { m_ListIndex = index; }

private:
    std::string m_Image;
    int32_t m_StretchToFit = 0;
    int32_t m_ListIndex = -1;
};

// The list of backgrounds, guarded by a recursive lock that every function
// holds for its whole run; one reference held on each. Functions returning
// a background add a reference for the caller.

// A new background of that name, its list position recorded, appended.
// Null, logged "NewInfoCardBackground FAILED - out of memory", when it
// cannot be made.
CInfoCardBackground* NewInfoCardBackground(const char* name);
// Exact, case-sensitive internal name; null when none.
CInfoCardBackground* FindInfoCardBackground(const char* name);
// Null out of range.
CInfoCardBackground* GetInfoCardBackgroundByIndex(int32_t index);
int32_t GetInfoCardBackgroundCount();
void SaveAllInfoCardBackgrounds(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's backgrounds dropped again.
int LoadAllInfoCardBackgrounds(CSaveArchive* archive);
void ResetInfoCardBackgrounds();
// Unlinks the unit types first: they only borrow their background.
void DeleteAllInfoCardBackgrounds();

// Gives every unit type without a background the one its
// "InfoCardBackground" text names (none when no background has that name).
// The end-of-load pass runs it.
void LinkUnitTypeInfoCardBackgrounds();

// The list for the definition registry (tag "InfoCardBackground"); its
// end-of-load step links the unit types, and every pass that drops
// backgrounds unlinks them first.
std::unique_ptr<IDataDefTypeList> CreateInfoCardBackgroundDefList();
