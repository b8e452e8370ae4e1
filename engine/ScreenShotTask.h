#pragma once

#include "engine/DrawManagerTask.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

// Saves what the back buffer holds as an image file, on the graphics thread:
// the back buffer itself, or, with resizing, an opaque copy (no alpha)
// stretched to the size asked for. A screenshot that cannot be taken is logged and given up; it is
// never tried again, since by then the picture has moved on. A saved file
// joins the resource index, so the game can show it at once.
//
// Threads: built on any thread; performed on the graphics thread.
class CScreenShotTask : public CDrawManagerTask
{
public:
    // The format is a GFXIMAGEFILEFORMAT; 1024 x 768 unless SetSize.
    CScreenShotTask(const char* fileName, uint32_t imageFileFormat, bool resize);

    const char* GetTaskName() const override { return "ScreenShotTask"; }
    // Always done: CreateScreenShotImage's result is only logged.
    bool PerformTask() override;

    void SetSize(uint32_t width, uint32_t height);
    const std::string& GetFileName() const { return m_FileName; }
    bool IsResized() const { return m_Resize; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    // S_OK once the file is written; the failure otherwise (E_FAIL before
    // the task was performed).
    HRESULT GetResult() const { return m_Result; }

    // Saves the picture now; the failure's log line names the step.
    HRESULT CreateScreenShotImage();

private:
    std::string m_FileName;
    uint32_t m_ImageFileFormat;
    bool m_Resize;
    uint32_t m_Width = 1024;
    uint32_t m_Height = 768;
    HRESULT m_Result = E_FAIL;
};

// Queues a screenshot of the next state of the back buffer with the draw
// manager (without the graphics thread it is taken at once). width and
// height count only with resize. E_INVALIDARG for a null name, E_FAIL
// without a draw manager; S_OK once queued (the task logs its own failure).
HRESULT CreateDrawManagerScreenShot(const char* fileName, uint32_t imageFileFormat, bool resize, uint32_t width,
                                    uint32_t height);
