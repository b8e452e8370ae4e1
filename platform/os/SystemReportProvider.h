#pragma once

#include "platform/os/DxDiagContainer.h"

// The machine's diagnostic provider: the tree the diagnostic reader walks,
// built from what the start-up report's source reads of the machine. Its
// "DxDiag_SystemInfo" names the OpenGL version as the runtime version;
// "DxDiag_DisplayDevices" and "DxDiag_DirectSound" hold a child per display
// and per OpenAL playback device. Every property the reader's records read
// is there, with "n/a", 0 or false where Linux has nothing to tell; the
// sections Linux has no counterpart for have no container.
//
// Threads: the main thread, before the game's window exists (the source's
// GL query makes and drops a window of its own).
namespace platform
{
class CSystemReportSource;

class CSystemReportProvider : public IDxDiagProvider
{
public:
    enum EContent
    {
        // Only the runtime version: no displays or devices are opened.
        SYSTEM_REPORT_VERSION_ONLY,
        SYSTEM_REPORT_WHOLE,
    };

    // source is borrowed and must outlive the provider.
    explicit CSystemReportProvider(CSystemReportSource& source, EContent content = SYSTEM_REPORT_WHOLE);

    // E_FAIL when the source could not describe the machine at all. An
    // OpenGL version that cannot be read leaves the version properties out
    // of the version-only tree (no version is found) and 0.0 in the whole
    // one (so the rest of the system record still reads).
    HRESULT Initialize(bool allowWhqlChecks) override;
    HRESULT GetRootContainer(const CDxDiagContainer*& root) override;

private:
    CSystemReportSource& m_Source;
    EContent m_Content;
    CDxDiagContainer m_Root;
    bool m_Initialized = false;
};
} // namespace platform
