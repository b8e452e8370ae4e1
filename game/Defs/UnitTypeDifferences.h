#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CUnitType;

// The fields and children in which two unit types differ, one line each:
// "<field>: <first> / <second>" (CUnitType::DescribeFields gives what is
// compared). Answers the number of lines added to out. Used to check that a
// design written to its file reads back as it was.
uint32_t DescribeUnitTypeDifferences(const CUnitType& first, const CUnitType& second, std::vector<std::string>& out);
