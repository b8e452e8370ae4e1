#include "engine/Shell/SystemReport.h"

#include "platform/os/SystemInfo.h"
#include "engine/Core/DebugLog.h"
#include "engine/Shell/BasicGameShell.h"

int RunSystemReport()
{
    const std::string os = platform::GetOsDescription();
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->SetText(CBasicGameShell::TEXT_OS_DESCRIPTION, os.c_str());
    }
    DebugMessage("System: %s", os.c_str());
    DebugMessage("Processor: %s (%u)", platform::GetProcessorName().c_str(), platform::GetProcessorCount());
    DebugMessage("Physical memory: %llu MB",
                 static_cast<unsigned long long>(platform::GetPhysicalMemoryBytes() / (1024 * 1024)));
    return 1;
}
