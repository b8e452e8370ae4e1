#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/MessageBoxData.h"

#include <cstdint>

class CCity;
class CImprovement;
class CRoad;

// The questions the world map's city build and road modes put to the
// player, each a box of popup 61 titled from "UnitDialogMessages".
//
// Ownership: the cities and the planned road by counted references, let go
// of when the box is answered; the improvement by its id (the medallion
// keeps the base's reference).
//
// Threads: main thread.

// A road from one city of the player to another: the road is planned at
// once; with a path the player is told its way ("BuildRoadMsg", a Yes/No
// box), without one only that there is none ("Warnings" "NoRoadPath", an
// OK box). Yes asks the start city to lay the road ("Event_BuildRoad",
// CCity::RequestBuildRoad) when both cities still stand, with their hubs,
// and are the local player's; otherwise one "WARNING: " line says why not.
// Any answer lets the cities and the plan go, so a second one does nothing.
// Obsolete once either city is gone or has lost its hub.
class CBuildRoadMsg : public CMessageBoxData
{
public:
    CBuildRoadMsg(CCity* start, CCity* end);
    ~CBuildRoadMsg() override;

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
    int32_t IsObsolete() const override;

    bool HasPath() const { return m_HasPath; }

private:
    SmartPtr<CCity> m_Start;
    SmartPtr<CCity> m_End;
    CRoad* m_Road = nullptr;   // one reference
    bool m_HasPath = false;
    bool m_Answered = false;
};

// The demolition of an improvement ("DestroyImprovementMsg" with the type's
// name, and the fee when there is one). The improvement is kept by its id
// and found again in the world at the answer: Yes asks its city to take it
// down when it still stands there and belongs to the local player. The
// city's listener refreshes the build list and the city screen from the
// model once the demolition is applied; the record holds no row. The first
// answer forgets the id, so a second one does nothing. Obsolete once the
// improvement is gone from the world.
class CDestroyImprovementMsg : public CMessageBoxData
{
public:
    explicit CDestroyImprovementMsg(CImprovement* improvement);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
    int32_t IsObsolete() const override;

    // -1 without an improvement and once answered.
    int32_t GetImprovementID() const { return m_ImprovementID; }

private:
    int32_t m_ImprovementID = -1;
};

// The clearing of the forest of a tile ("DestroyForestMsg", and the cost);
// Yes posts "Event_DestroyForest" paid by the local player.
class CDestroyForestMsg : public CMessageBoxData
{
public:
    CDestroyForestMsg(int32_t column, int32_t row);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;

    int32_t GetColumn() const { return m_Column; }
    int32_t GetRow() const { return m_Row; }

private:
    int32_t m_Column;
    int32_t m_Row;
};

// Each queues its box behind the popups waiting (the demolition, with next,
// right after the popup showing instead); the first two do nothing without
// their subject.
void AskBuildRoad(CCity* start, CCity* end);
void AskDestroyImprovement(CImprovement* improvement, bool next = false);
void AskDestroyForest(int32_t column, int32_t row);
