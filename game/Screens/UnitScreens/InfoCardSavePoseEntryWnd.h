#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;

// A row of the card editor's pose and background strips: a picture of two
// layers (the pose's thumbnail or the background's image), the row's index
// in its list as entry id and, for a pose, the camera the pose is best seen
// from (position, target, field of view in radians; all 0 until set).
//
// Layout "screens/InfoCardSavePoseEntryWnd.zudedo", the size of its back.
//
// Threads: main thread.
class CInfoCardSavePoseEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "InfoCardSavePoseEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/InfoCardSavePoseEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_IMAGE = 0;
    static constexpr uint32_t CONTROL_BACK = 1;
    static constexpr uint32_t CONTROL_COUNT = 2;
    static constexpr uint32_t LAYER_COUNT = 2;

    explicit CInfoCardSavePoseEntryWnd(CCustomListBox* list);

    // One layer (0 or 1) of the picture: a file (null or empty leaves the
    // layer clear) tinted by four floats 0..1.
    void SetPicture(uint32_t layer, const char* file, const float colour[4]);
    const std::string& GetPicture(uint32_t layer) const;

    void SetCameraPosition(const float position[3]);
    void SetCameraTarget(const float target[3]);
    void SetFieldOfView(float radians) { m_FieldOfView = radians; }
    const float* GetCameraPosition() const { return m_CameraPosition; }
    const float* GetCameraTarget() const { return m_CameraTarget; }
    float GetFieldOfView() const { return m_FieldOfView; }

private:
    std::string m_Pictures[LAYER_COUNT];
    float m_CameraPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_CameraTarget[3] = {0.0f, 0.0f, 0.0f};
    float m_FieldOfView = 0.0f;
};
