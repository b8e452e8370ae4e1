/*
 * Asks the diagnostic provider for the runtime's version and packs it as a number and a text.
 * GetDirectXVersion does the packing; GetDirectXVersionViaDxDiag initializes the provider, walks
 * to the system container and reads the three properties.
 */
#include "platform/os/DirectXVersion.h"

#include "platform/os/AsciiText.h"
#include "platform/os/DxDiagContainer.h"
#include "platform/os/DxDiagInfo.h"

#include <cstdio>

namespace platform
{
HRESULT GetDirectXVersion(IDxDiagProvider& provider, uint32_t* version, char* text, size_t textSize)
{
    // Both outputs are cleared before the provider is asked, so a failure leaves 0 and an empty
    // text.
    if (version != nullptr) {
        *version = 0;
    }
    if (text != nullptr && textSize > 0) {
        text[0] = '\0';
    }
    uint32_t major = 0;
    uint32_t minor = 0;
    char letter = ' ';
    if (FAILED(GetDirectXVersionViaDxDiag(provider, major, minor, letter))) {
        return E_FAIL;
    }
    letter = AsciiToLower(letter);
    // Anything but a to z (a space, an empty letter text) counts as no
    // letter, so the text never carries a stray character.
    const bool hasLetter = letter >= 'a' && letter <= 'z';
    if (version != nullptr) {
        // Each number is masked to one byte so that it cannot spill into its neighbour: 9, 0 and
        // 'c' give 0x00090003.
        const uint32_t letterNumber = hasLetter ? uint32_t(letter - 'a' + 1) : 0u;
        *version = ((major & 0xFFu) << 16) | ((minor & 0xFFu) << 8) | letterNumber;
    }
    if (text != nullptr && textSize > 0) {
        if (hasLetter) {
            std::snprintf(text, textSize, "%u.%u%c", unsigned(major), unsigned(minor), letter);
        } else {
            std::snprintf(text, textSize, "%u.%u", unsigned(major), unsigned(minor));
        }
    }
    return S_OK;
}

HRESULT GetDirectXVersionViaDxDiag(IDxDiagProvider& provider, uint32_t& major, uint32_t& minor, char& letter)
{
    const CDxDiagContainer* root = nullptr;
    // The order matters: a provider hands out its root only after a successful Initialize, and ||
    // stops at the first failure.
    if (FAILED(provider.Initialize(false)) || FAILED(provider.GetRootContainer(root)) || root == nullptr) {
        return E_FAIL;
    }
    const CDxDiagContainer* system = nullptr;
    if (FAILED(root->GetChildContainer("DxDiag_SystemInfo", system))) {
        return E_FAIL;
    }
    uint32_t readMajor = 0;
    uint32_t readMinor = 0;
    char letterText[2] = {};
    if (FAILED(CDxDiagInfo::GetUIntValue(system, "dwDirectXVersionMajor", readMajor)) ||
        FAILED(CDxDiagInfo::GetUIntValue(system, "dwDirectXVersionMinor", readMinor)) ||
        FAILED(CDxDiagInfo::GetStringValue(system, "szDirectXVersionLetter", letterText, sizeof(letterText)))) {
        return E_FAIL;
    }
    // Written only once all three reads succeeded, so a failure leaves the caller's values as they
    // were.
    major = readMajor;
    minor = readMinor;
    letter = letterText[0];
    return S_OK;
}
} // namespace platform
