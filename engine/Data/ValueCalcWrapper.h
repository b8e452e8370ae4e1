#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <vector>

class CValueCalculator;
class IPropertyBucket;

// A "ValueCalcWrapper" element: a group of calculators of which the one
// named "Value" gives the group's value. Calculators that another of the
// group names as an operand are moved under it on the first computation, so
// "Value" sees their results.
//
// Threads: one thread at a time.
class CValueCalcWrapper : public CDataDefObject
{
public:
    static constexpr int32_t TYPE_ID = 182;
    static constexpr const char* TAG = "ValueCalcWrapper";
    // The value type of a wrapper that read no "ValueType".
    static constexpr int32_t VALUE_TYPE_NONE = -1;
    static constexpr int32_t VALUE_TYPE_IS_TARGET_WORTHY = 0;

    CValueCalcWrapper() = default;
    CValueCalcWrapper(const CValueCalcWrapper&) = delete;
    CValueCalcWrapper& operator=(const CValueCalcWrapper&) = delete;
    ~CValueCalcWrapper() override;

    // After the base form: the dirty flag (int32), the cached value (4-byte
    // float), an int32 count and per entry an int32 presence flag and, when
    // 1, the calculator's form. Load replaces the list; 0 when the stream
    // ends early (logged), and then the wrapper keeps its old content.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    // The first calculator of the list whose name hash is that of the name.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Only calculators: 1 when adopted.
    int AddChild(CDataDefObject* child) override;
    // Only for the tag "Calculate": a new calculator with one reference.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "ValueType" (any case): VALUE_TYPE_IS_TARGET_WORTHY for
    // "IsTargetWorthy" (any case), else VALUE_TYPE_NONE; 1. Others: 0.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;

    // Marks the value dirty and passes both to every calculator.
    void SetValueOwner(IPropertyBucket* owner, const char* ownerName);
    // Recomputes when dirty; the cached value.
    float GetValue();
    // Attaches referenced calculators, then takes the result of the last
    // calculator named "Value" (any case) and clears the dirty flag.
    void Recompute();

    int32_t GetValueType() const { return m_ValueType; }
    // Borrowed; the wrapper holds one reference on each.
    const std::vector<CValueCalculator*>& GetCalculators() const { return m_Calculators; }

private:
    void ReleaseCalculators();
    void ResolveReferences();

    std::vector<CValueCalculator*> m_Calculators;
    int32_t m_Dirty = 1;
    float m_CachedValue = 0.0f;
    int32_t m_ValueType = VALUE_TYPE_NONE;   // from XML only, not in the binary form
};
