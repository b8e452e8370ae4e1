#pragma once

#include "engine/Data/IPropertyBucket.h"

#include <map>
#include <string>

class CSaveArchive;

// The stored property bucket: an ordered multimap from name to text that
// converts on access. It holds the fields of unknown definitions, the
// parameters of cut-scene objects, game-modifier instances and layout
// objects. Names are ordered by byte comparison (case-sensitive); the values
// of one name keep the order in which they were added.
//
// Floats are stored in their shortest round-trip form ("0.1", "123456.789",
// "1e+300"), integers in decimal, flags as "true" / "false".
//
// Threads: one thread at a time; no lock.
class CPropertyBucket : public IPropertyBucket
{
public:
    CPropertyBucket() = default;
    CPropertyBucket(const CPropertyBucket& other) = default;
    CPropertyBucket& operator=(const CPropertyBucket& other) = default;
    ~CPropertyBucket() override;

    void SetTextValue(const char* name, const char* text) override;
    void SetIntValue(const char* name, int32_t value) override;
    void SetFloatValue(const char* name, double value) override;
    void SetInt64Value(const char* name, int64_t value) override;
    void SetBoolValue(const char* name, int flag) override;

    void GetValueAsText(const char* name, std::string& text) const override;
    const char* GetTextValue(const char* name, const char* defaultValue) const override;
    int GetTextValues(const char* name, std::vector<std::string>& values) const override;
    double GetFloatValue(const char* name, double defaultValue) const override;
    int32_t GetIntValue(const char* name, int32_t defaultValue) const override;
    int64_t GetInt64Value(const char* name, int64_t defaultValue) const override;
    bool GetBoolValue(const char* name, bool defaultValue) const override;

    int SetTextValueAt(const char* name, const char* text) override;
    int SetFloatValueAt(const char* name, double value) override;
    int SetIntValueAt(const char* name, int32_t value) override;
    int SetInt64ValueAt(const char* name, int64_t value) override;
    int SetBoolValueAt(const char* name, int flag) override;

    bool HasValue(const char* name) const override;
    bool RemoveValue(const char* name) override;

    // An int32 count, then that many (name, value) text pairs, each appended.
    // 1 when every pair was read; 0 for a null archive or a stream that ends
    // early ("ERROR: " logged), and then the bucket is as it was before.
    virtual int Load(CSaveArchive* archive);
    // The int32 pair count, then each pair as two texts in map order. 1 when
    // written, 0 for a null archive.
    virtual int Save(CSaveArchive* archive);

    void Clear();
    // Splits "name value" at the first blank, or, without a blank, "name=value"
    // at the first '='; a text with neither gives the whole text as both name
    // and value. The pair is appended.
    void AddAssignment(const char* text);

    // The pairs in map order.
    const std::multimap<std::string, std::string>& GetValues() const { return m_Values; }
    size_t GetCount() const { return m_Values.size(); }

protected:
    std::multimap<std::string, std::string> m_Values;

private:
    // The first value of the name, or null.
    const std::string* FindFirst(const char* name) const;
};
