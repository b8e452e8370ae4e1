#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

#include <atomic>
#include <string>

class CTextureWrapper;

// Writes a texture as a PNG where the draw tasks run (the device's
// thread); stays queued until the texture's device texture exists. A
// failed write is logged as the tool's ("ERROR: TOOL: the texture ...").
//
// Threads: made on the main thread, performed by the draw-task pass;
// IsSaved is read from any thread.
class CSaveTextureTask : public CDrawManagerTask
{
public:
    CSaveTextureTask(CTextureWrapper* texture, const std::string& path, const char* tool);
    const char* GetTaskName() const override { return "SaveTextureTask"; }
    bool PerformTask() override;
    bool IsSaved() const { return m_Saved.load(); }
    const std::string& GetPath() const { return m_Path; }

private:
    SmartPtr<CTextureWrapper> m_Texture;
    std::string m_Path;
    std::string m_Tool;
    std::atomic<bool> m_Saved{false};
};
