#pragma once

#include "engine/Core/TickCounter.h"

#include <cstdint>
#include <string>

class CSurfaceWrapper;

// The drawn mouse cursor: a 32 x 32 A8R8G8B8 surface handed to the device,
// cut from an image of a cursor folder. An image may be a horizontal strip
// of frames; the folder's "Default.ini" tells, in the section named after
// the image without extension, its "Frames" and its "Hot spot x" / "Hot spot
// y". The frames advance on a 30 Hz tick; each new frame (and each new image)
// reaches the device through a CUpdateMouseCursorImageTask, so the device
// work happens where the draw tasks run.
//
// Owned by the draw manager, which guards every call with its cursor lock.
// Without a global resource manager the cursor holds no surfaces and sends
// nothing.
class CAnimatedMouseCursor
{
public:
    static constexpr uint32_t SURFACE_SIZE = 32;
    static constexpr uint32_t FRAMES_PER_SECOND = 30;
    // The GUI's update message, in the upper 16 bits of the message word.
    static constexpr uint32_t UPDATE_MESSAGE = 0x8042;

    // folder: '\' or '/' separated, relative to the working directory.
    CAnimatedMouseCursor(const char* folder, const char* imageFile);
    ~CAnimatedMouseCursor();
    CAnimatedMouseCursor(const CAnimatedMouseCursor&) = delete;
    CAnimatedMouseCursor& operator=(const CAnimatedMouseCursor&) = delete;

    // Null is the empty folder (the working directory); a separator is
    // appended unless the folder ends with one.
    void SetFolder(const char* folder);
    // Frames and hot spot of the image from the folder's "Default.ini";
    // 1 frame at (0, 0) without a section. Frames of 0 or less count as 1.
    void ReadCursorIni(const char* imageFile);
    // Frame 1 of the image goes to the device. A missing file keeps the
    // image already shown and clears the remembered file name.
    void SetImage(const char* imageFile);
    // After a device reset: the surfaces the loss dropped are made again
    // and the remembered image is sent again.
    void ReapplyImage();
    // On a pending frame tick, the next frame (after the last, the first)
    // goes to the device; only for a loaded image of more than one frame.
    // The elapsed time is not used: the tick paces the frames.
    void Update(float seconds);
    // The GUI update message runs Update; every other message is ignored.
    // Always 0.
    int HandleMessage(uint32_t code, uintptr_t value, uintptr_t ignored);

    void SetWindow(void* window, bool fullScreen)
    {
        m_Window = window;
        m_FullScreen = fullScreen;
    }
    bool IsFullScreen() const { return m_FullScreen; }
    const std::string& GetFolder() const { return m_Folder; }
    const std::string& GetImageFile() const { return m_ImageFile; }
    int32_t GetFrameCount() const { return m_FrameCount; }
    int32_t GetCurrentFrame() const { return m_CurrentFrame; }
    int32_t GetHotSpotX() const { return m_HotSpotX; }
    int32_t GetHotSpotY() const { return m_HotSpotY; }
    // Borrowed; null when there is none.
    CSurfaceWrapper* GetImage() const { return m_Image; }
    CSurfaceWrapper* GetCursorSurface() const { return m_CursorSurface; }
    // The frame tick, for callers that pace it themselves (tests).
    TickCounter& GetFrameTick() { return m_FrameTick; }

private:
    void QueueFrame();

    bool m_FullScreen = false;
    void* m_Window = nullptr;                     // borrowed; the shell's window
    CSurfaceWrapper* m_CursorSurface = nullptr;   // one reference
    CSurfaceWrapper* m_Image = nullptr;           // one reference
    std::string m_Folder;                         // ends with a separator unless empty
    std::string m_ImageFile;                      // within the folder; "" after a failed change
    std::string m_ImagePath;                      // folder + file of m_Image
    int32_t m_FrameCount = 1;
    int32_t m_CurrentFrame = 1;                   // 1-based
    int32_t m_HotSpotX = 0;
    int32_t m_HotSpotY = 0;
    TickCounter m_FrameTick;
};
