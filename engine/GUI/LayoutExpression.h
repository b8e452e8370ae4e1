#pragma once

#include <cstdint>
#include <string>

// The names a layout expression may use, with the values they stand for.
// Positions are relative to the parent; right and bottom are exclusive.
struct SLayoutNameValues
{
    int32_t parentLeft = 0;
    int32_t parentTop = 0;
    int32_t parentRight = 0;
    int32_t parentBottom = 0;
    int32_t parentWidth = 0;
    int32_t parentHeight = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
};

// How names are found in an expression's text.
enum class ELayoutNameMatch
{
    // At load: each token (a run of characters other than + - / * % ( ) =
    // and blanks) is compared without regard to case over its own length,
    // so a prefix such as "Object.W" stands for "Object.Width".
    Prefix,
    // On re-layout: every exact (case-sensitive) occurrence of a full name
    // is replaced, longest names first.
    Exact,
};

// Where an expression comes from, for the log lines.
struct SLayoutExpressionSource
{
    const char* layout = "";   // the layout file
    const char* object = "";   // the object's "OBJID"
    const char* key = "";      // "Object.Width", ...
};

// Replaces the names by their values and evaluates the text: blanks
// ignored, evaluation after the first "=", operators strictly left to right
// without precedence (2+3*4 is 20), "%" divides like "/", a "-" without a
// left operand negates, the result truncated toward zero.
//
// A name is replaced by its whole number (a short prefix token is not cut
// to the token's length). A token left with letters in it matches no name:
// it is evaluated as the language reads it (each character a digit of its
// code minus 48) and a "WARNING: " line names the layout, the object and the
// token. A division by zero, a result that is not finite and one beyond
// +-MAX_LAYOUT_EXPRESSION_VALUE give 0, with a "WARNING: " line.
constexpr int32_t MAX_LAYOUT_EXPRESSION_VALUE = 1 << 20;
int32_t EvaluateLayoutExpression(const std::string& text, const SLayoutNameValues& values, ELayoutNameMatch match,
                                 const SLayoutExpressionSource& source);

// The name text with its values put in, as evaluated (for the tests).
std::string SubstituteLayoutNames(const std::string& text, const SLayoutNameValues& values, ELayoutNameMatch match,
                                  const SLayoutExpressionSource& source);
