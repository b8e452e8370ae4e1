#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CSaveArchive;
class IDataDefTypeList;

// A champion's preferences over kinds of equipment (XML element
// "AIMilitaryStrategyType", type id 177): five weights, for mounts (0),
// bows (1), piercing (2), cutting (3) and blunt (4) weapons, and the
// category it prefers, the first of the largest weights.
//
// Threads: filled by one loading thread, then read only.
class CAIMilitaryStrategyType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIMilitaryStrategyType";
    static constexpr int32_t TYPE_ID = 177;
    static constexpr int32_t CATEGORY_COUNT = 5;
    // Streams from this version on hold the preferred category.
    static constexpr int32_t VERSION_PREFERRED_CATEGORY = 59;

    // After the base: the three texts, the five weights, the preferred
    // category. 1 when read whole, 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // The element names exactly, with their letter case
    // (InitAIMilitaryStrategyTypeFieldNames); 0 for a null or empty name or
    // text and for any other name.
    int SetField(const char* name, const char* value) override;
    // The preferred category: the first whose weight is the largest of 0
    // and the five; kept when every weight is negative. Always 1.
    int OnEndLoadData() override;
    // Never written back to XML.
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    // The initial values: texts empty, weights 1.0, no preferred category.
    void ClearData() override;

    // The weight of category 0 to 4; 0.0 for any other.
    float GetPreferenceWeight(int32_t category) const;
    // 0 to 4, or -1 before the end-of-load step chose one.
    int32_t GetPreferredCategory() const { return m_PreferredCategory; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetIcon() const { return m_Icon; }

private:
    std::string m_DisplayName;
    std::string m_Description;
    std::string m_Icon;
    float m_Weights[CATEGORY_COUNT] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_PreferredCategory = -1;
};

// Fills the element-name map once; the registry runs it before loading.
void InitAIMilitaryStrategyTypeFieldNames();

// The list of strategies, in the order they were made. Functions returning
// a strategy add a reference for the caller, who releases it. Names are
// found by name hash, so letter case does not matter.
// Threads: every function locks the list.

// Null outside the list.
CAIMilitaryStrategyType* GetAIMilitaryStrategyTypeByIndex(int32_t index);
int32_t GetAIMilitaryStrategyTypeCount();
CAIMilitaryStrategyType* FindAIMilitaryStrategyTypeByName(const char* name);
CAIMilitaryStrategyType* FindOrCreateAIMilitaryStrategyType(const char* name);
int SaveAIMilitaryStrategyTypes(CSaveArchive* archive);
// 1 when read whole; 0 after an "ERROR: " line, nothing added.
int LoadAIMilitaryStrategyTypes(CSaveArchive* archive);
// Every strategy's end-of-load step; how many reported a failure.
int32_t FinishLoadingAIMilitaryStrategyTypes();
void ResetAIMilitaryStrategyTypes();
void ClearAIMilitaryStrategyTypes();

std::unique_ptr<IDataDefTypeList> CreateAIMilitaryStrategyTypeDefList();
