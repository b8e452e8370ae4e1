// The control ids the unit screens' layouts give their equipment slots and
// unit-kind panels; the screens ask the unit which control shows what.
#include "game/Objects/Unit.h"

namespace
{
constexpr int32_t SLOT_KIND_COUNT = 9;
constexpr int32_t NO_CONTROL = -1;

// By table, then by slot kind 0-8.
constexpr int32_t SLOT_CONTROLS[CUnit::SLOT_CONTROL_TABLE_COUNT][SLOT_KIND_COUNT] = {
    {2, 66, 67, 68, 69, 70, 71, 73, 72},
    {17, 18, 19, 20, 21, 22, 23, 75, 24},
    {25, 26, 27, 28, 29, 30, 31, 76, 32},
    {3, 4, 5, 6, 7, 8, 9, 74, 10},
    {33, 34, 35, 36, 37, 38, 39, 78, 40},
    {41, 42, 43, 44, 45, 46, 47, 77, 48},
    {112, 113, 114, 115, 116, 117, 118, 119, 120},
    {83, 84, 85, 86, 87, 88, 89, 85, 91},
    {102, 103, 104, 105, 106, 107, 108, 109, 110},
    {93, 94, 95, 96, 97, 98, 99, 100, 101},
    {121, 122, 123, 125, 126, 127, 128, 124, 129},
    {130, 131, 132, 134, 135, 136, 137, 133, 138},
};

// By table: kinds 1 and 6, kinds 2 and 7, kind 3, any other kind.
constexpr int32_t UNIT_KIND_CONTROLS[CUnit::UNIT_KIND_CONTROL_TABLE_COUNT][4] = {
    {140, 141, NO_CONTROL, 139}, {143, 144, 145, 142}, {147, 148, NO_CONTROL, 146},
    {150, 151, 152, 149},        {154, 155, 156, 153}, {158, 159, 160, 157},
};
constexpr int32_t UNIT_KIND_OTHER_COLUMN = 3;
} // namespace

int32_t CUnit::GetEquipSlotControlId(int32_t slotKind)
{
    return GetSlotControlId(SLOT_CONTROL_EQUIP, slotKind);
}

int32_t CUnit::GetSlotControlId(int32_t table, int32_t slotKind)
{
    if (table < 0 || table >= SLOT_CONTROL_TABLE_COUNT || slotKind < 0 || slotKind >= SLOT_KIND_COUNT) {
        return NO_CONTROL;
    }
    return SLOT_CONTROLS[table][slotKind];
}

int32_t CUnit::GetUnitKindControlId(int32_t table, int32_t unitKind)
{
    if (table < 0 || table >= UNIT_KIND_CONTROL_TABLE_COUNT) {
        return NO_CONTROL;
    }
    const int32_t* row = UNIT_KIND_CONTROLS[table];
    int32_t column = UNIT_KIND_OTHER_COLUMN;
    if (unitKind == 1 || unitKind == 6) {
        column = 0;
    } else if (unitKind == 2 || unitKind == 7) {
        column = 1;
    } else if (unitKind == 3 && row[2] != NO_CONTROL) {
        column = 2;
    }
    return row[column];
}
