#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <string>

class CPlayer;
class CSaveArchive;
class CTreatyType;

// A treaty in force between two players, held by the first: its own copy of
// the treaty type (whose formula reads the first party as "Player_1" and the
// second as "Player_2"), the turn it was signed and the turn it ends (-1
// never), and its name "<type name>_<second index>".
//
// Threads: the holder's turn step updates it on a turn thread; the steps
// that reach other players from there only post events (the game thread
// carries them out).
class CTreaty : public CCoreRefCount
{
public:
    // The smallest saved record: four words and the type's presence word.
    static constexpr size_t MIN_SAVED_BYTES = 5 * 4;

    // Copies the type (when given) and binds the parties; the start is the
    // world's turn, the expiry start + duration (-1 for a lasting type).
    CTreaty(CPlayer* first, CPlayer* second, const CTreatyType* type);
    ~CTreaty() override;
    CTreaty(const CTreaty&) = delete;
    CTreaty& operator=(const CTreaty&) = delete;

    // No type; either party missing or dead; a computer first party's level
    // towards the second (or the reverse) outside the type's levels; or
    // the expiry before the turn (compared unsigned: -1 never ends).
    bool IsEndedAt(int32_t turn) const;
    // The treaty's step for a turn: 0 when it has no type or (with
    // endCheck) has ended. Otherwise its figure is added to the first
    // party's bonus or tribute; with apply, a trade route treaty posts its
    // route and caravan and a surrender is posted; on the signing turn of a
    // type with required relations the relation it sets is made (only with
    // applyRelations: the caller is on the game thread). 1.
    int UpdateTurn(int32_t turn, int32_t endCheck, int32_t apply, int32_t applyRelations);

    // What the treaty's formula is worth to the first party this turn (a
    // tribute paid comes out below zero); 0 without a type or formula. The
    // parties' values are left as they are.
    float GetTurnValue() const;

    // Finds the parties by index again after a load and binds the formula.
    void ResolvePlayers();

    int Save(CSaveArchive* archive) const;
    // 0 with the archive's error set for a short or damaged record.
    int Load(CSaveArchive* archive);

    CTreatyType* GetType() const { return m_Type; }
    const std::string& GetName() const { return m_Name; }
    int32_t GetFirstIndex() const { return m_FirstIndex; }
    int32_t GetSecondIndex() const { return m_SecondIndex; }
    int32_t GetStartTurn() const { return m_StartTurn; }
    int32_t GetExpiryTurn() const { return m_ExpiryTurn; }

    // "<type name>_<index>".
    static std::string FormatTreatyName(const char* typeName, int32_t index);

private:
    void Bind();

    CTreatyType* m_Type = nullptr;   // own copy, one reference
    int32_t m_StartTurn = 0;
    int32_t m_ExpiryTurn = -1;
    CPlayer* m_First = nullptr;      // borrowed
    CPlayer* m_Second = nullptr;     // borrowed
    std::string m_Name;
    int32_t m_FirstIndex = -1;
    int32_t m_SecondIndex = -1;
};

// The player signs the type with the other, and the other the type's
// matching one with the player. 1 when the player's treaty was made.
int32_t SignTreaty(CPlayer* player, CPlayer* other, CTreatyType* type);
