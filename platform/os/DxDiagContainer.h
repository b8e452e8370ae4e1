#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The machine's diagnostic information as a tree of named containers whose
// properties are typed values, the shape the diagnostic reader walks. A
// child is found by a dotted path ("DxDiag_DirectSound.DxDiag_SoundDevices");
// children keep the order they were added in, which is the order a list
// section reads them.
//
// A provider answers the root of such a tree. Linux has no diagnostic
// service, so the tree is built here: from the start-up report's source on
// the machine (SystemReportProvider.h), or by a test.
//
// Threads: one thread at a time; the tree is built before it is read.
namespace platform
{
enum EDxDiagVariantType
{
    DXDIAG_VARIANT_EMPTY,
    DXDIAG_VARIANT_TEXT,
    DXDIAG_VARIANT_UINT32,
    DXDIAG_VARIANT_INT32,
    DXDIAG_VARIANT_BOOL,
};

struct SDxDiagVariant
{
    EDxDiagVariantType type = DXDIAG_VARIANT_EMPTY;
    std::string text;
    uint32_t uintValue = 0;
    int32_t intValue = 0;
    bool boolValue = false;
};

class CDxDiagContainer
{
public:
    // The longest child name a container hands out, terminator excluded.
    static constexpr size_t MAX_CHILD_NAME = 256;

    // S_OK with a borrowed child that lives as long as this container;
    // E_INVALIDARG for a null or empty path, E_FAIL when a step of the path
    // names no child.
    HRESULT GetChildContainer(const char* path, const CDxDiagContainer*& child) const;
    HRESULT GetNumberOfChildContainers(uint32_t& count) const;
    // The name of the child at index, cut to size - 1 and terminated;
    // E_INVALIDARG past the last child or for an empty buffer.
    HRESULT EnumChildContainerNames(uint32_t index, char* name, size_t size) const;
    // E_FAIL when there is no such property.
    HRESULT GetProp(const char* name, SDxDiagVariant& value) const;

    // Building. A child added twice under one name is the same child; a
    // property set twice keeps its place and takes the new value.
    CDxDiagContainer& AddChild(const std::string& name);
    void SetText(const std::string& name, const std::string& text);
    void SetUInt(const std::string& name, uint32_t value);
    void SetInt(const std::string& name, int32_t value);
    void SetBool(const std::string& name, bool value);
    void SetProp(const std::string& name, const SDxDiagVariant& value);
    void RemoveProp(const std::string& name);

private:
    const CDxDiagContainer* FindChild(const std::string& name) const;

    std::vector<std::pair<std::string, std::unique_ptr<CDxDiagContainer>>> m_Children;
    std::vector<std::pair<std::string, SDxDiagVariant>> m_Properties;
};

class IDxDiagProvider
{
public:
    virtual ~IDxDiagProvider() = default;

    // Gathers what the provider describes; S_OK or the failure that stopped it.
    virtual HRESULT Initialize(bool allowWhqlChecks) = 0;
    // S_OK with the borrowed root, alive as long as the provider; E_FAIL
    // before a successful Initialize.
    virtual HRESULT GetRootContainer(const CDxDiagContainer*& root) = 0;
};

// A provider over a tree its owner builds through Root(). Initialize
// answers the result set for it (S_OK unless a test sets a failure).
class CDxDiagTreeProvider : public IDxDiagProvider
{
public:
    HRESULT Initialize(bool allowWhqlChecks) override;
    HRESULT GetRootContainer(const CDxDiagContainer*& root) override;

    CDxDiagContainer& Root() { return m_Root; }
    void SetInitializeResult(HRESULT result) { m_InitializeResult = result; }

private:
    CDxDiagContainer m_Root;
    HRESULT m_InitializeResult = S_OK;
    bool m_Initialized = false;
};
} // namespace platform
