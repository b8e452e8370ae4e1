/*
 * Stores and searches the diagnostic tree. Children and properties sit in vectors that are
 * searched from the front by exact name, which keeps the order of adding at the price of linear
 * lookups. The typed setters all end in SetProp, and the tree provider hands out its root only
 * while its last Initialize succeeded.
 */
#include "platform/os/DxDiagContainer.h"

#include <algorithm>
#include <cstring>

namespace platform
{
HRESULT CDxDiagContainer::GetChildContainer(const char* path, const CDxDiagContainer*& child) const
{
    child = nullptr;
    if (path == nullptr || *path == '\0') {
        return E_INVALIDARG;
    }
    const CDxDiagContainer* current = this;
    const std::string text(path);
    size_t start = 0;
    while (current != nullptr) {
        const size_t dot = text.find('.', start);
        // With no further dot the length is npos and substr takes the rest. "A.B" is looked up as
        // "A" with start 0 and length 1, then as "B" from start 2.
        const size_t length = dot == std::string::npos ? std::string::npos : dot - start;
        current = current->FindChild(text.substr(start, length));
        if (dot == std::string::npos) {
            break;
        }
        // After a trailing dot, start equals the text's size, which substr still accepts; the last
        // step then looks for a child with an empty name.
        start = dot + 1;
    }
    if (current == nullptr) {
        return E_FAIL;
    }
    child = current;
    return S_OK;
}

HRESULT CDxDiagContainer::GetNumberOfChildContainers(uint32_t& count) const
{
    count = uint32_t(m_Children.size());
    return S_OK;
}

HRESULT CDxDiagContainer::EnumChildContainerNames(uint32_t index, char* name, size_t size) const
{
    if (name == nullptr || size == 0 || index >= m_Children.size()) {
        return E_INVALIDARG;
    }
    const std::string& childName = m_Children[index].first;
    // One byte is kept for the terminator; size is at least 1 here, so size - 1 cannot wrap.
    const size_t length = std::min(childName.size(), size - 1);
    std::memcpy(name, childName.data(), length);
    name[length] = '\0';
    return S_OK;
}

HRESULT CDxDiagContainer::GetProp(const char* name, SDxDiagVariant& value) const
{
    // Reset first, so a failed lookup leaves an empty variant and not the value of an earlier
    // call.
    value = SDxDiagVariant();
    if (name == nullptr) {
        return E_INVALIDARG;
    }
    for (const auto& property : m_Properties) {
        if (property.first == name) {
            value = property.second;
            return S_OK;
        }
    }
    return E_FAIL;
}

CDxDiagContainer& CDxDiagContainer::AddChild(const std::string& name)
{
    for (auto& child : m_Children) {
        if (child.first == name) {
            return *child.second;
        }
    }
    // Names are handed out cut to the longest a reader takes, so a child is
    // always found again by the name it is listed under.
    m_Children.emplace_back(name.substr(0, MAX_CHILD_NAME), std::make_unique<CDxDiagContainer>());
    // The reference survives later additions: the vector may move its unique_ptrs, but the
    // containers they own stay in place.
    return *m_Children.back().second;
}

void CDxDiagContainer::SetText(const std::string& name, const std::string& text)
{
    // A fresh variant keeps the members of the other types at their defaults, also when the
    // property had another type before.
    SDxDiagVariant value;
    value.type = DXDIAG_VARIANT_TEXT;
    value.text = text;
    SetProp(name, value);
}

void CDxDiagContainer::SetUInt(const std::string& name, uint32_t number)
{
    SDxDiagVariant value;
    value.type = DXDIAG_VARIANT_UINT32;
    value.uintValue = number;
    SetProp(name, value);
}

void CDxDiagContainer::SetInt(const std::string& name, int32_t number)
{
    SDxDiagVariant value;
    value.type = DXDIAG_VARIANT_INT32;
    value.intValue = number;
    SetProp(name, value);
}

void CDxDiagContainer::SetBool(const std::string& name, bool flag)
{
    SDxDiagVariant value;
    value.type = DXDIAG_VARIANT_BOOL;
    value.boolValue = flag;
    SetProp(name, value);
}

void CDxDiagContainer::SetProp(const std::string& name, const SDxDiagVariant& value)
{
    for (auto& property : m_Properties) {
        if (property.first == name) {
            property.second = value;
            return;
        }
    }
    m_Properties.emplace_back(name, value);
}

void CDxDiagContainer::RemoveProp(const std::string& name)
{
    for (auto at = m_Properties.begin(); at != m_Properties.end(); ++at) {
        if (at->first == name) {
            m_Properties.erase(at);
            return;
        }
    }
}

const CDxDiagContainer* CDxDiagContainer::FindChild(const std::string& name) const
{
    for (const auto& child : m_Children) {
        if (child.first == name) {
            return child.second.get();
        }
    }
    return nullptr;
}

HRESULT CDxDiagTreeProvider::Initialize(bool /*allowWhqlChecks*/)
{
    // Set anew on each call, so a later failing Initialize closes access to the root again.
    m_Initialized = SUCCEEDED(m_InitializeResult);
    return m_InitializeResult;
}

HRESULT CDxDiagTreeProvider::GetRootContainer(const CDxDiagContainer*& root)
{
    root = m_Initialized ? &m_Root : nullptr;
    return m_Initialized ? S_OK : E_FAIL;
}
} // namespace platform
