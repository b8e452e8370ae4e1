#pragma once

#include <cstdint>
#include <string>

// The game's draw tasks gamedraw runs beside its frames, each queued as
// its game code queues it and performed by the draw manager's task pass:
// the mini-map picture of the game's world copied into its texture (as
// the mini-map window hands it over), an info card drawn into its texture,
// and the shadow decal of TD_Wayside_Shrine made by the tile design
// manager. Their results are
// saved once the tasks have run.
class CGameDrawTasks
{
public:
    CGameDrawTasks();
    ~CGameDrawTasks();
    CGameDrawTasks(const CGameDrawTasks&) = delete;
    CGameDrawTasks& operator=(const CGameDrawTasks&) = delete;

    // The mini-map task for the world's map: its picture two pixels a tile
    // in the mini-map window's colours, its texture twice the map's size.
    // False, with an "ERROR: " line, without a world or a texture.
    bool QueueMiniMap();
    // The tile design manager's shadow decal of the design. False without
    // the design.
    bool QueueShadowDecal(const char* designName);
    // The mini-map texture written as a PNG by a task on the drawing
    // thread (the caller waits for the tasks). False when it is not filled
    // or cannot be written.
    bool QueueSaveMiniMap(const std::string& path);
    bool WasMiniMapSaved() const;
    // An info card: the sample popup's window drawn into a texture of its
    // size by the info-card task (in the window's own viewport, the
    // device's put back after) and saved as the PNG. False without a draw
    // manager.
    bool QueueInfoCard(const std::string& path);
    bool IsInfoCardRendered() const;
    // Lets go of the info card's task and deletes its window with the
    // window's controls: before the draw manager goes, whose shut-down
    // reports what still holds painter buffers.
    void ReleaseInfoCard();

    uint32_t GetMapWidth() const { return m_MapWidth; }
    uint32_t GetMapHeight() const { return m_MapHeight; }

private:
    struct SState;
    SState* m_State;
    uint32_t m_MapWidth = 0;
    uint32_t m_MapHeight = 0;
};

// The decal the tile design manager's task saves: the user folder's
// "Tiles/Shadows/<design>_shadow.png".
std::string GetGameDrawShadowPath(const char* designName);
