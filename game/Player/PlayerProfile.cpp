/*
 * Derives both of the profile's names from one input and sends spent and gained amounts through a
 * single search, so the two lists follow the same matching rule. The data-object overrides do
 * nothing but return fixed results.
 */
#include "game/Player/PlayerProfile.h"

#include "game/Defs/ResourceType.h"
#include "platform/os/AsciiText.h"

#include <cctype>

namespace
{
void AddToFirstMatchingTotal(std::vector<CResourceQuantity>& list, const CResourceType* type, float amount)
{
    if (type == nullptr) {
        return;
    }
    const char* name = type->GetInternalName();
    for (CResourceQuantity& entry : list) {
        const char* entryName = entry.GetName();
        if (entryName != nullptr && platform::EqualsNoCase(entryName, name)) {
            entry.AddAmountClamped(amount);
            // Stopping at the first match keeps a duplicate from being counted twice: with two
            // entries of one name, only the earlier one grows.
            return;
        }
    }
}
} // namespace

CProfile::CProfile() = default;

CProfile::~CProfile() = default;

CDataDefObject* CProfile::FindChild(const char*, const char*)
{
    return nullptr;
}

int CProfile::AddChild(CDataDefObject*)
{
    return 0;
}

int CProfile::SetField(const char*, const char*)
{
    return 1;
}

int CProfile::OnEndLoadData()
{
    return 1;
}

HRESULT CProfile::WriteXML(const char*, int)
{
    return S_OK;
}

void CProfile::SetName(const char* name)
{
    m_DisplayName = name != nullptr ? name : "";
    m_KeyName.clear();
    for (char c : m_DisplayName) {
        // std::tolower is undefined for negative values other than EOF, so a char above 127 has to
        // pass through unsigned char first. "Red Fox" gives the key "redfox".
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') {
            continue;
        }
        m_KeyName.push_back(static_cast<char>(std::tolower(byte)));
    }
}

void CProfile::AddSpentResource(const CResourceType* type, float amount)
{
    AddToFirstMatchingTotal(m_Spent, type, amount);
}

void CProfile::AddGainedResource(const CResourceType* type, float amount)
{
    AddToFirstMatchingTotal(m_Gained, type, amount);
}
