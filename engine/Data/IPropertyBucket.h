#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A set of named values that other code reads and writes by name, each
// readable as text, integer, float, 64-bit integer, boolean or colour. The
// player, the city and the unit answer it with their live statistics; the
// value calculators read their operands through it; CPropertyBucket is the
// stored form. Names are C strings; a name may hold several values, of which
// the first is the one read.
//
// Colours are packed A8R8G8B8: alpha in bits 24-31, red 16-23, green 8-15,
// blue 0-7. The colour operations are built on the text and integer ones, so
// an implementation only supplies those.
//
// Threads: as the implementing class says.
class IPropertyBucket
{
public:
    IPropertyBucket() = default;
    virtual ~IPropertyBucket() = default;

    // The Set forms append a value after those the name already has.
    virtual void SetTextValue(const char* name, const char* text) = 0;
    virtual void SetIntValue(const char* name, int32_t value) = 0;
    virtual void SetFloatValue(const char* name, double value) = 0;
    virtual void SetInt64Value(const char* name, int64_t value) = 0;
    // "true" for nonzero, "false" for 0.
    virtual void SetBoolValue(const char* name, int flag) = 0;

    // The first value of the name, or an empty text.
    virtual void GetValueAsText(const char* name, std::string& text) const = 0;
    // The first value of the name, or the default pointer. The text is owned
    // by the bucket and valid until the bucket next changes.
    virtual const char* GetTextValue(const char* name, const char* defaultValue) const = 0;
    // Clears the list, appends every value of the name in stored order and
    // returns their count.
    virtual int GetTextValues(const char* name, std::vector<std::string>& values) const = 0;
    // The numeric readers convert the first value as the C library would
    // (leading number, 0 when there is none); the default only when the name
    // has no value.
    virtual double GetFloatValue(const char* name, double defaultValue) const = 0;
    virtual int32_t GetIntValue(const char* name, int32_t defaultValue) const = 0;
    virtual int64_t GetInt64Value(const char* name, int64_t defaultValue) const = 0;
    // The default when the name is missing or its first value is empty;
    // otherwise true exactly when the value begins with 'T', 't' or '1'.
    virtual bool GetBoolValue(const char* name, bool defaultValue) const = 0;

    // The At forms replace the first value of the name, or append when it has
    // none: 1 when they replaced, 0 when they appended.
    virtual int SetTextValueAt(const char* name, const char* text) = 0;
    virtual int SetFloatValueAt(const char* name, double value) = 0;
    virtual int SetIntValueAt(const char* name, int32_t value) = 0;
    virtual int SetInt64ValueAt(const char* name, int64_t value) = 0;
    virtual int SetBoolValueAt(const char* name, int flag) = 0;

    virtual bool HasValue(const char* name) const = 0;
    // Removes every value of the name; true when any was removed.
    virtual bool RemoveValue(const char* name) = 0;

    // The default when the name has no value or its first value is empty. A
    // text without a comma is a decimal number, answered with its alpha byte
    // forced to 255. Otherwise up to four comma-separated numbers: red, green,
    // blue (0 when missing) and alpha (255 when missing), each cut to 8 bits.
    virtual uint32_t GetColorValue(const char* name, uint32_t defaultValue) const;
    // Pack the colour (each part cut to 8 bits) and store it through
    // SetIntValue / SetIntValueAt.
    virtual void SetColorValue(const char* name, int32_t red, int32_t green, int32_t blue, int32_t alpha);
    virtual void SetColorValueAt(const char* name, int32_t red, int32_t green, int32_t blue, int32_t alpha);

    // 0 unless a live bucket says otherwise.
    virtual int32_t GetValueType(const char* name) const;
};
