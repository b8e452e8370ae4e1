#pragma once

#include "engine/AStarPathFinder.h"
#include "engine/Core/GridPoint.h"
#include "engine/Core/Vector3.h"
#include "game/Objects/SelectableObject.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CCity;
class CObjectMoveStatus;
class CPlayer;
class CTerrainType;

// The selectable map object that moves along tile paths: units and caravans
// of the world map and units of tactical maps derive from it. It holds moves
// per turn and moves left (in movement-cost units: a plain tile costs 8), a
// destination and the planned path (the tiles still to enter, next first),
// an order state and a move mode, and walks the path one tile at a time in
// UpdateMovement, testing each tile before the step (ResolveCollision with
// code 2) and meeting what stands on it on arrival (code 3).
//
// Paths are planned by the A* search on a finder lent by the object's
// sector mapper, with the object's step-cost function (DefaultStepCost until
// the unit layer installs its own). The rules of the world (terrain and road
// costs, war, who is a computer player) come from the program's world
// (GetWorld), whether this machine decides moves from the game context;
// without a world every tile costs 8, with no roads and no blocks.
//
// In a networked game only the deciding machine plans paths and runs the
// entry checks; a client asks for steps (RequestStep) and applies the host's
// move statuses (ApplyMoveStatus).
//
// Saved: the fields listed at Save; the path is not saved but planned again
// at Load from the saved destination.
//
// Threads: game thread only.
class CMobileGameObject : public CSelectableObject
{
public:
    // Movement costs of a world tile.
    static constexpr int32_t PLAIN_TILE_COST = 8;
    static constexpr int32_t ROAD_TILE_COST = 2;
    // DefaultStepCost's answer for every step.
    static constexpr uint32_t DEFAULT_STEP_COST = 20;
    // Search flags: cost queries, no "No path" line, and bit 0x1 for the
    // unit layer's step-cost functions; PATH_FLAGS_TO_CLOSEST leads as close
    // to the goal as the search got.
    static constexpr uint32_t PATH_FLAGS = 0x89;
    static constexpr uint32_t PATH_FLAGS_TO_CLOSEST = PATH_FLAGS | CAStarPathFinder::FLAG_TRACE_TO_BEST;
    static constexpr int32_t PATH_EXPANSION_BUDGET = 10000;

    // Move modes.
    static constexpr int32_t MOVE_MODE_NONE = 0;
    static constexpr int32_t MOVE_MODE_EXPLORE = 1;
    static constexpr int32_t MOVE_MODE_ROAM = 3;
    static constexpr int32_t MOVE_MODE_FOLLOW_ROUTE = 4;
    // Order states 0 and 3 keep the moves; every other zeroes them.
    static constexpr int32_t ORDER_NONE = 0;
    static constexpr int32_t ORDER_KEEPS_MOVES = 3;
    // Movement types 0 to 3; 1 is water.
    static constexpr int32_t MOVEMENT_TYPE_COUNT = 4;
    static constexpr int32_t MOVEMENT_TYPE_WATER = 1;

    // Why ResolveCollision looks at a tile.
    static constexpr int32_t COLLISION_PATH_SEARCH = 1;
    static constexpr int32_t COLLISION_BEFORE_STEP = 2;
    static constexpr int32_t COLLISION_ARRIVAL = 3;
    static constexpr int32_t COLLISION_WAY_TEST = 4;

    // Samples of one step's curve.
    static constexpr int32_t STEP_SEGMENTS = 20;
    // Archives older than this hold one more value after the movement type.
    static constexpr int32_t VERSION_WITHOUT_EXTRA_FIELD = 175;
    // A saved route longer than the largest map has tiles is hostile.
    static constexpr uint32_t MAX_ROUTE_TILES = 192 * 128;
    // Archives from this version keep the path being walked, so that a
    // loaded walk goes on over the tiles it had chosen.
    static constexpr int32_t VERSION_WALK_PATH = 236;

    CMobileGameObject();
    ~CMobileGameObject() override;

    // ---- Overrides ----
    // The selectable record, then the movement fields. Load plans the path
    // to the loaded destination again (the object's mapper must be set).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Every mobile object looks around it (it sees first-sighted movers).
    bool IsMobile() const override { return true; }
    // An owned object loses its destination and orders first.
    void SetOwner(int32_t player) override;
    // checkTerritory non-zero adds CanCrossTile.
    bool CanEnterTile(int32_t x, int32_t y, int32_t checkTerritory) override;
    bool CanCrossTile(int32_t x, int32_t y) override;
    // Stores the tile as the previous tile, then the base, then the
    // registered tile from the new position.
    void SetTilePosition(int32_t tileX, int32_t tileY, float offsetX, float offsetY, bool refreshSight) override;
    // A destroyed object drops its orders and destination.
    void SetDestroyed(bool destroyed, bool removeSight) override;
    // On the networked host a move status goes out first.
    void UpdateSightSource(bool remove) override;
    // The group keeps the lower moves left; the joiner's destination goes.
    int AddToGroup(CBasicGameObject* object) override;

    // ---- Movement speed and destination ----
    // World units per second of an animated step.
    virtual float GetMoveSpeed() const;
    virtual void SetMoveSpeed(float speed);
    virtual void SetLastDestination(int32_t x, int32_t y);
    virtual void SetEncounterTile(int32_t x, int32_t y);
    // The tile of a world position and the offset from its centre; 0
    // without a sector mapper. unused is for the unit layer.
    virtual int SetDestinationPosition(const SVector3& position, int32_t unused);
    // 1 when the destination holds: a path was planned (or, mid-step, will
    // be planned from the tile being entered). 0 and no destination when no
    // path could be planned. offset is not used here.
    virtual int SetDestinationTile(int32_t x, int32_t y, const SVector3& offset);
    int SetDestinationTile(int32_t x, int32_t y) { return SetDestinationTile(x, y, SVector3{}); }
    virtual int SetTargetPosition(const SVector3& position);
    // Both destination coordinates 0 or more.
    virtual bool HasDestination() const;
    virtual bool HasTargetPosition() const;
    // Destination, next step and path cleared; the object snaps to its tile.
    virtual void CancelMove();
    // Moves left 0 when the owner is a computer player.
    virtual void EndMovesIfAutomatic();
    // No destination, or standing on it.
    virtual bool IsAtDestination() const;
    virtual CGridPoint GetDestination() const;
    virtual CGridPoint GetLastDestination() const;
    virtual CGridPoint GetPreviousTile() const;
    virtual const SVector3& GetInterpolatedPosition() const;
    virtual const SVector3& GetRotationOffset() const;
    virtual void SetRotationOffset(const SVector3& offset);
    virtual void SetRegisteredTile(int32_t x, int32_t y);
    // 1 when the object has a path to walk (planned now when needed).
    virtual int ContinueToDestination();
    // Ends the walk: empties the path; with interactionStop the interaction
    // stop flag is raised and the current tile becomes the next step.
    virtual void StopMoving(bool interactionStop);
    // Movement type 0 (land).
    virtual bool IsMovementTypeLand() const;
    // Whether the path's step from one tile to the next is taken aboard a
    // boat: the planned path then ends on the first tile, and the second is
    // kept as the boat's goal (GetNextTargetTile). Never here; units board
    // at their owner's harbours.
    virtual bool BoardsOnStep(const CGridPoint& from, const CGridPoint& to);

    // ---- Moves and orders ----
    // Negative values are kept; only the step cost is clamped at 0.
    virtual void SetMovesLeft(int32_t moves);
    virtual int32_t GetMovesLeft() const;
    virtual void RestoreMovesLeft();
    virtual void ClearMovesPerTurn();
    virtual int32_t GetMovesPerTurn() const;
    // The step-in-progress flag.
    virtual bool IsMovingAlongPath() const;
    // States other than 0 and 3 zero the moves and watch the tiles within
    // the sight radius for units entering them.
    virtual void SetOrderState(int32_t state);
    // Ends every order and automated move, then CancelMove.
    virtual void ClearOrder();
    // The unit layer's test whether a route must stop; 0 here.
    virtual int ShouldHaltAutomatedOrder();
    virtual void SetNoAnimation(bool on);
    virtual bool GetNoAnimation() const;
    virtual void SetHoldFlag(bool on);
    virtual bool GetHoldFlag() const;

    // ---- Stepping ----
    // Builds the samples of one step between the two tile centres; flag is
    // not used.
    virtual void SetHermitePathToTile(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t flag,
                                      int32_t segments);
    // Moves left, registered, not destroyed, no order, not parked on the
    // roam centre, hold flag clear.
    virtual bool CanMove() const;
    // 1 when the step into (x, y) may go ahead; 0 when the tile refused it
    // (on a client: always 0, the host is asked instead).
    virtual int SetNextStep(int32_t x, int32_t y);
    // The logical step: places the object on (x, y) and spends the tile's
    // cost. 0 when the step was refused.
    virtual int MoveToTile(int32_t x, int32_t y);
    // Walks the path for one frame. 1 when at least one step was completed
    // (those tiles left the path), else 0.
    virtual int UpdateMovement(float elapsedSeconds);
    virtual void OnMultiplayerStepDone();
    // Hooks the unit layer fills to send a move status as a game event and
    // to ask the host for a step; empty here.
    virtual void PostMoveStatus(const CObjectMoveStatus& status, int32_t flag);
    virtual void RequestStep(int32_t code, int32_t x, int32_t y);
    virtual void ApplyMoveStatus(const CObjectMoveStatus& status);
    // Advances the animated step to (x, y): 0 when the step is complete
    // (also at once for a step of zero length), non-zero while it goes on or
    // when the step was refused.
    virtual int MoveAlongHermitePath(int32_t x, int32_t y, float elapsedSeconds);
    // 1 when there is nothing (more) to do, 0 after moving.
    virtual int MoveTowardTargetPosition(float elapsedSeconds);
    virtual int32_t GetMovementType() const;
    // Values outside 0 to 3 are ignored.
    virtual void SetMovementType(int32_t type);

    // ---- Tiles and what stands on them ----
    // Non-zero when the move must stop (codes 2 and 3: an interaction took
    // place or the tile refused the object; codes 1 and 4: the interaction
    // stop flag). count may be null.
    virtual int ResolveCollision(int32_t code, int32_t x, int32_t y, int32_t* count);
    // Gathers the objects on the tile into the interaction list, ordered for
    // the code. Returns how many.
    virtual int32_t CollectTileObjects(int32_t x, int32_t y, int32_t code);
    // Hands the meeting to the hook of the other object's kind; 0 for null,
    // this object or a destroyed one.
    virtual int InteractWithObject(CBasicGameObject* other, const SVector3& position, int32_t code);
    // The meetings per kind: non-zero when the meeting happened or stops the
    // move. All 0 here; the unit layer fills them.
    virtual int OnMeetCityTile(CBasicGameObject* other, const SVector3& position, int32_t code);
    virtual int OnMeetImprovement(CBasicGameObject* other, const SVector3& position, int32_t code);
    virtual int OnMeetGoodieHut(CBasicGameObject* other, const SVector3& position, int32_t code);
    virtual int OnMeetDungeon(CBasicGameObject* other, const SVector3& position, int32_t code);
    virtual int OnMeetQuestLocation(CBasicGameObject* other, const SVector3& position, int32_t code);
    virtual int OnMeetUnit(CBasicGameObject* other, const SVector3& position, int32_t code);
    virtual int OnMeetHarbor(CBasicGameObject* other, const SVector3& position, int32_t code);
    virtual int OnMeetTacticalUnit(CBasicGameObject* other, const SVector3& position, int32_t code);
    virtual int OnMeetWildlandsTile(CBasicGameObject* other, const SVector3& position, int32_t code);
    // Whether a city on a tile counts for the tile count of a path search.
    virtual int CountsCityOnTile(const CCity* city);
    virtual int CountsOwnUnit();
    // Tiles of the path between two tiles, both included, with the second
    // step-cost function; 0 when there is none or a tile is off the map.
    virtual int32_t CountPathTiles(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    // In movement-cost units; see the .cpp for the rules.
    virtual int32_t GetWorldTileMovementCost(int32_t x, int32_t y);
    // The terrain type's cost; PLAIN_TILE_COST for null.
    virtual int32_t GetTerrainMovementCost(const CTerrainType* type);
    virtual void ResetStepCostFunction();
    virtual void ResetSecondStepCostFunction();
    virtual bool IsOwnedByLocalPlayer() const;
    // The unit field of a move status; -1 here.
    virtual int32_t GetMoveStatusUnitField() const;
    // Caravans end their moves on their own when a step is stopped; false
    // here, the unit layer's caravans answer true.
    virtual bool IsCaravan() const;

    // ---- Automated orders (MobileObjectOrders.cpp) ----
    // The order's next move: 1 when the object has a destination and a path
    // (planned now if needed) or keeps a standing order; 0 without moves;
    // otherwise what the move mode's step answers (explore, roam, route).
    virtual int ContinueAutomatedOrder();
    // Heads for the farthest reachable unexplored tile of the nearest sector
    // with one (free sectors before those other explorers reserved). 0
    // after choosing, and 0 with the order ended when nothing is left.
    virtual int Explore();
    // 1 when a tile of the sector became the destination.
    virtual int ExploreSector(int32_t sectorX, int32_t sectorY);
    // A tile within the roam square; walks stay inside the square.
    virtual int Roam();
    // The next tile of the route; the order ends when the route is used up.
    virtual int FollowRoute();
    // ClearOrder and CancelMove, then roam the square of the radius around
    // (x, y) (move mode 3).
    void SetRoamArea(int32_t x, int32_t y, int32_t radius);
    // Whether the tile lies in the object's own land or water region: tiles
    // it may stand on, joined through tiles it may stand on.
    bool IsInOwnRegion(int32_t x, int32_t y);

    // ---- First sighting (MobileObjectSighting.cpp) ----
    // The objects of the sectors within sight of (x, y) that the owner has
    // not seen yet are discovered (known-by sets, the player's discovered
    // objects, first contacts, first-discovery pages), and their owners
    // discover the mover. Nothing without a sector mapper.
    void RevealNearbyObjects(int32_t x, int32_t y);

    // ---- Turning (MobileObjectTurning.cpp) ----
    // A change of yaw is turned over 0.15 seconds per radian, the short way.
    void SetRotation(const SVector3& rotation) override;
    void UpdateTurning(float elapsedSeconds);
    bool IsTurning() const { return m_Turning; }
    // Turning and still more than a quarter turn away from the end yaw.
    bool IsTurningSharply() const;
    float GetTurnDuration() const { return m_TurnDuration; }
    const SVector3& GetTurnEndRotation() const { return m_TurnEnd; }
    // One frame of the owner's update of a unit: the turn, then the walk
    // unless the unit still turns sharply. UpdateMovement's answer, 0 while
    // waiting for the turn.
    int UpdateMotion(float elapsedSeconds);

    // ---- Path line and destination marker (MobileObjectPathLine.cpp) ----
    // The local player's selected object shows its planned path as a line
    // of dots (four per step, tinted with the local player's colour; none on
    // a step that touches a tile its owner has not explored) and a marker on
    // the destination tile, both through the scene sink.
    static constexpr const char* PATH_LINE_TEXTURE = "Gfx//Path_Dot.png";
    static constexpr const char* PATH_LINE_EFFECT = "Gfx//fx//fxo//pathline_batch.fxo";
    static constexpr int32_t PATH_LINE_DOTS_PER_STEP = 4;
    // The dots float this far over the ground, or at a fixed height over the
    // flat cloth map.
    static constexpr float PATH_LINE_LIFT = 12.5f;
    static constexpr float PATH_LINE_CLOTH_HEIGHT = 35.0f;
    // A point of the line that stands for an unexplored tile.
    static constexpr float PATH_LINE_UNEXPLORED = -999.0f;
    // Rebuilds the line from the path (cleared for an empty path).
    void UpdatePathLine();
    // The ground under the line at world (x, y): 0.5 over the cloth map,
    // else the terrain height, at least 30.
    float GetPathLineHeight(float x, float y) const;
    // Empties the line (hide, empty, show).
    void ClearPathLine();
    void SetPathLineVisible(bool on);
    // The three destination cursor texts of the game's constants; empty
    // without them.
    void GetDestinationCursorTextures(std::string& texture, std::string& tintable, std::string& animated) const;
    // The marker on the centre of the destination tile (lifted for a water
    // object unless the cloth map shows), under the tile's sector node.
    void PlaceDestinationMarker();
    // The local player's object with a destination it does not stand on
    // shows the marker (made when missing); otherwise the marker hides and
    // the line is cleared. The local player's object then becomes the path
    // line's owner (SetPathLineOwner) and redraws its line.
    void ShowSelectionLook() override;
    // Hides the marker and clears the line, giving up the path line's owner
    // while it is still this object; then the base.
    void HideSelectionLook() override;
    // A selected object without a destination ahead hides the marker.
    void SetGraphicPosition(const SVector3& position, const SVector3& rotation) override;
    // Lets the marker and the line go, then the base.
    void RemoveGraphic() override;
    // The ring, and the marker in the owner's colour (dark red without one).
    void TintSelectionCursor() override;
    CSceneNode* PeekPathLine() const { return m_PathLine; }
    CSceneNode* PeekDestinationMarker() const { return m_DestinationMarker; }

    // ---- Non-virtual operations ----
    // Plans from the object's tile to the destination. 1 with a path (the
    // own tile dropped, path pending); 0 without a mapper or a path, and the
    // move is then cancelled. A path that boards on the way (BoardsOnStep)
    // ends, and has its destination, where it boards.
    int PlanPath();
    // Whether a path to (x, y) exists; the object's own path is untouched.
    bool CanReach(int32_t x, int32_t y);
    // The unit layer's step-cost functions; null puts DefaultStepCost back.
    void SetStepCostFunction(AStarStepCostFn function);
    void SetSecondStepCostFunction(AStarStepCostFn function);
    AStarStepCostFn GetStepCostFunction() const { return m_StepCost; }
    // The object's own say in a step's cost, asked last by a unit's step
    // cost with the tile and the cost so far; the cost unchanged here.
    virtual uint32_t AdjustStepCost(int32_t /*x*/, int32_t /*y*/, uint32_t cost) { return cost; }
    static uint32_t DefaultStepCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY,
                                    int32_t toX, int32_t toY, int32_t direction, uint32_t flags,
                                    const SAStarNode* node);
    // A land walker's step, context being the object: the movement cost of the
    // tile entered, STEP_IMPOSSIBLE for a tile the object may not enter.
    static uint32_t TileMovementStepCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY,
                                         int32_t toX, int32_t toY, int32_t direction, uint32_t flags,
                                         const SAStarNode* node);
    // Replaces the path with a copy of the tiles.
    void SetPathSteps(const std::deque<CGridPoint>& tiles);
    const std::deque<CGridPoint>& GetPath() const { return m_Path; }
    // ClearOrder and CancelMove, then follow the route (move mode 4); an
    // empty route leaves the object without orders.
    void SetRoute(const std::deque<CGridPoint>& tiles);
    const std::deque<CGridPoint>& GetRoute() const { return m_Route; }
    // Releases the objects of the interaction list and takes the given
    // ones, with a reference each.
    void SetInteractionList(const std::vector<CBasicGameObject*>& objects);
    const std::vector<CBasicGameObject*>& GetInteractionList() const { return m_InteractionList; }

    void SetMovesPerTurn(int32_t moves) { m_MovesPerTurn = moves; }
    int32_t GetOrderState() const { return m_OrderState; }
    int32_t GetMoveModeCode() const { return m_MoveMode; }
    void SetMoveModeCode(int32_t mode) { m_MoveMode = mode; }
    bool HasOrderOrMove() const { return m_OrderState != ORDER_NONE || m_MoveMode != MOVE_MODE_NONE; }
    bool IsPathPending() const { return m_PathPending; }
    void SetPathPending(bool pending) { m_PathPending = pending; }
    // Holds the movement update (UpdateMovement does nothing meanwhile).
    void SetMovementPaused(bool paused) { m_MovementPaused = paused; }
    bool IsMovementPaused() const { return m_MovementPaused; }
    bool IsInteractionStopped() const { return m_InteractionStop; }
    void SetInteractionStopped(bool stopped) { m_InteractionStop = stopped; }
    CGridPoint GetNextStep() const { return m_NextStep; }
    CGridPoint GetEncounterTile() const { return m_EncounterTile; }
    // Where the boat that takes the object aboard at the end of its path is
    // to go; (-1, -1) without one. A new destination forgets it.
    CGridPoint GetNextTargetTile() const { return m_NextTargetTile; }
    void ClearNextTargetTile() { m_NextTargetTile = CGridPoint(); }
    CGridPoint GetRegisteredTile() const { return m_RegisteredTile; }
    int32_t GetReservedSector() const { return m_ReservedSector; }
    void SetReservedSector(int32_t sector) { m_ReservedSector = sector; }
    CGridPoint GetRoamCentre() const { return m_RoamCentre; }
    int32_t GetRoamRadius() const { return m_RoamRadius; }
    void SetRoamAreaFields(int32_t x, int32_t y, int32_t radius);
    bool GetTargetChanged() const { return m_TargetChanged; }
    const SVector3& GetTargetPosition() const { return m_TargetPosition; }
    // A position kept for the object's own use, and a mark word (a caravan
    // on its trade route carries 1); neither is saved.
    const SVector3& GetStoredPosition() const { return m_StoredPosition; }
    void SetStoredPosition(const SVector3& position) { m_StoredPosition = position; }
    int32_t GetMobileMark() const { return m_MobileMark; }
    void SetMobileMark(int32_t mark) { m_MobileMark = mark; }
    void SetInterpolatedPosition(const SVector3& position) { m_InterpolatedPosition = position; }
    bool GetSnapRotation() const { return m_SnapRotation; }
    // The curve of the step under way: sample points (ground x, y) and the
    // curve's whole length.
    const std::vector<SVector3>& GetStepPoints() const { return m_StepPoints; }
    float GetStepLength() const { return m_StepLength; }
    // Per sample: the length of the segment ending there (the first is 0)
    // and the yaw there.
    const std::vector<float>& GetStepLengths() const { return m_StepLengths; }
    const std::vector<float>& GetStepRotations() const { return m_StepRotations; }
    void SetSnapRotation(bool snap) { m_SnapRotation = snap; }
    // Battle marks that battle modifiers set: the unit sits out its next
    // turn; its attacks provoke no counterattack.
    void SetLosesNextTurn(bool loses) { m_LosesNextTurn = loses; }
    bool LosesNextTurn() const { return m_LosesNextTurn; }
    void SetProvokesNoCounterattack(bool none) { m_ProvokesNoCounterattack = none; }
    bool ProvokesNoCounterattack() const { return m_ProvokesNoCounterattack; }

protected:
    // The owner's player of the world; null without a world or owner.
    CPlayer* GetOwnerPlayer() const;
    // Interactions in list order; a non-zero answer makes the result 1 and,
    // unless the code is 3, ends the walk.
    int InteractWithList(const std::vector<CBasicGameObject*>& objects, int32_t code);
    void ReleaseInteractionList();
    // A networked machine that only replays the host's moves.
    static bool IsMultiplayerClient();
    static bool IsMultiplayerGame();
    static bool IsMultiplayerHost();
    // Sends a move status of this object through PostMoveStatus.
    void SendMoveStatus(int32_t flag);
    void FreeStepSamples();
    // The animated step reached (x, y): the object is placed there.
    void FinishAnimatedStep(int32_t x, int32_t y, bool refreshSight);
    // Lets the path line and the destination marker go.
    void ReleasePathLineNodes();
    // No destination tile; the path and the step under way are kept.
    void ForgetDestination() { m_Destination = CGridPoint(); }
    // Only the destination tile; no path is planned or dropped.
    void StoreDestination(const CGridPoint& tile) { m_Destination = tile; }

private:
    float m_MoveSpeed = 1.0f;
    CGridPoint m_Destination;
    CGridPoint m_EncounterTile;
    CGridPoint m_NextTargetTile;   // not saved: after a load the walk ends at the harbour
    CGridPoint m_LastDestination;
    CGridPoint m_RegisteredTile;
    CGridPoint m_NextStep;
    CGridPoint m_PreviousTile;
    int32_t m_MovesPerTurn = 0;
    int32_t m_MovesLeft = 0;
    bool m_StepInProgress = false;
    bool m_PathPending = false;
    int32_t m_MoveMode = MOVE_MODE_NONE;
    int32_t m_OrderState = ORDER_NONE;
    int32_t m_ReservedSector = -1;
    bool m_InteractionStop = false;
    bool m_MovementPaused = false;
    bool m_LosesNextTurn = false;
    bool m_ProvokesNoCounterattack = false;

    // The curve of the step under way: sample points, the length of the
    // segment ending at each sample (the first is 0) and the yaw at each.
    float m_StepTravelled = 0.0f;
    float m_StepLength = 0.0f;
    float m_StepSegmentCount = 0.0f;
    int32_t m_StepSample = 0;
    float m_StepSampleDistance = 0.0f;   // the length up to m_StepSample
    std::vector<SVector3> m_StepPoints;  // ground x in .x, ground y in .y
    std::vector<float> m_StepLengths;
    std::vector<float> m_StepRotations;
    int32_t m_StepDirection = 0;
    CGridPoint m_StepFrom;               // the tile the step under way leaves

    std::deque<CGridPoint> m_Path;
    AStarStepCostFn m_StepCost = &DefaultStepCost;
    AStarStepCostFn m_SecondStepCost = &DefaultStepCost;
    int32_t m_MovementType = 0;
    std::vector<CBasicGameObject*> m_InteractionList;   // one reference each
    CGridPoint m_RoamCentre;
    int32_t m_RoamRadius = 0;
    std::deque<CGridPoint> m_Route;
    SVector3 m_InterpolatedPosition;
    SVector3 m_TargetPosition;
    SVector3 m_StoredPosition;
    int32_t m_MobileMark = 0;
    bool m_TargetChanged = false;
    SVector3 m_RotationOffset;
    bool m_NoAnimation = false;
    bool m_HoldFlag = false;
    bool m_SnapRotation = true;

    // Scene nodes of the path line and the destination marker, one
    // reference each; the refresh flag drops the own tile from the line.
    CSceneNode* m_PathLine = nullptr;
    CSceneNode* m_DestinationMarker = nullptr;
    bool m_PathLineRefresh = false;

    // The turn under way: from the start to the end rotation.
    SVector3 m_TurnStart;
    SVector3 m_TurnEnd;
    float m_TurnElapsed = 0.0f;
    float m_TurnDuration = 0.0f;
    bool m_Turning = false;

    // Explore's region of the object's tile: one byte a tile, filled while
    // Explore chooses and emptied after.
    std::vector<uint8_t> m_Region;
};
