#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/Player/ResourceQuantity.h"

#include <string>
#include <vector>

// The profile a loaded player carries: its profile name and running totals
// of resources spent and gained. Only totals already present are changed;
// nothing adds an entry (a resource without one is ignored).
//
// Threads: the owning player's thread only.
class CProfile : public CDataDefObject
{
public:
    CProfile();
    ~CProfile() override;

    // Inert: fields, end of load and XML writing succeed without storing or
    // writing; there are no children.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;

    // The display name as given; the key name lower-cased with every white
    // space removed. Null is taken as empty.
    void SetName(const char* name);
    const std::string& GetKeyName() const { return m_KeyName; }
    const std::string& GetProfileDisplayName() const { return m_DisplayName; }

    // The first entry of the list whose name matches the type's internal
    // name without regard to case gets the amount (AddAmountClamped).
    void AddSpentResource(const CResourceType* type, float amount);
    void AddGainedResource(const CResourceType* type, float amount);

    const std::vector<CResourceQuantity>& GetSpentResources() const { return m_Spent; }
    const std::vector<CResourceQuantity>& GetGainedResources() const { return m_Gained; }
    // For the loader of saved totals and for tests: a list entry of that type.
    void AddSpentEntry(const CResourceQuantity& entry) { m_Spent.push_back(entry); }
    void AddGainedEntry(const CResourceQuantity& entry) { m_Gained.push_back(entry); }

private:
    std::string m_KeyName;
    std::string m_DisplayName;
    std::vector<CResourceQuantity> m_Spent;
    std::vector<CResourceQuantity> m_Gained;
};
