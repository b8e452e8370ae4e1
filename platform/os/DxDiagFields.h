#pragma once

#include "platform/os/HResult.h"

#include <cstddef>

// The property lists of the diagnostic records: for each record, its
// properties in the order they are read, with the type each is read as and
// where it lands in the record. The reader walks these lists; the machine's
// provider walks the same lists to hand out every property a record reads,
// so a section never ends early on a property Linux does not have.
namespace platform
{
class CDxDiagContainer;

enum EDxDiagFieldKind
{
    DXDIAG_FIELD_TEXT,     // a text cut to the field's size
    DXDIAG_FIELD_UINT32,
    DXDIAG_FIELD_INT32,
    DXDIAG_FIELD_BOOL,
    DXDIAG_FIELD_INT64,    // a text holding a signed 64-bit decimal
};

struct SDxDiagField
{
    const char* name;
    EDxDiagFieldKind kind;
    size_t offset;         // into the record
    size_t size;           // of the field, in bytes
};

struct SDxDiagFieldList
{
    const SDxDiagField* fields;
    size_t count;
};

SDxDiagFieldList GetDxDiagSystemInfoFields();
SDxDiagFieldList GetDxDiagDisplayInfoFields();
SDxDiagFieldList GetDxDiagDeinterlaceCapsFields();
SDxDiagFieldList GetDxDiagSoundInfoFields();
SDxDiagFieldList GetDxDiagSoundCaptureInfoFields();
SDxDiagFieldList GetDxDiagFileInfoFields();
SDxDiagFieldList GetDxDiagSystemDeviceInfoFields();
SDxDiagFieldList GetDxDiagFileNotesFields();
SDxDiagFieldList GetDxDiagMusicInfoFields();
SDxDiagFieldList GetDxDiagMusicPortFields();
SDxDiagFieldList GetDxDiagInputInfoFields();
SDxDiagFieldList GetDxDiagInputDeviceFields();
SDxDiagFieldList GetDxDiagInputTreeNodeFields();
SDxDiagFieldList GetDxDiagNetworkInfoFields();
SDxDiagFieldList GetDxDiagNetworkAppFields();
SDxDiagFieldList GetDxDiagNetworkProviderFields();
SDxDiagFieldList GetDxDiagNetworkAdapterFields();
SDxDiagFieldList GetDxDiagNetworkVoiceCodecFields();
SDxDiagFieldList GetDxDiagShowFilterFields();
SDxDiagFieldList GetDxDiagLogicalDiskInfoFields();

// The name of the property holding word (0..3) of the extended processor
// mask row (0..15): "ExtendedCPUFunctionBitmasks_0x80000009_bits0_31" for
// row 0, word 0.
void FormatDxDiagCpuMaskName(int row, int word, char* name, size_t size);

// Reads the listed properties of container into record in order. The first
// failing read ends it with that read's result; the fields read so far keep
// their values and the rest stay as they were.
HRESULT ReadDxDiagFields(const CDxDiagContainer* container, SDxDiagFieldList list, void* record);
} // namespace platform
