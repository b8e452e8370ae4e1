#pragma once

#include <vector>

class CDataDefObject;
class CValueCalculator;

// The "Calculate" children that definitions holding value calculators share:
// find by name hash, keep, make. Each list holds one reference per entry.

// The first calculator of that name hash with a reference added; null when
// none.
CValueCalculator* FindCalculatorChild(const std::vector<CValueCalculator*>& calculators, const char* name);
// Keeps child when it is a calculator (a reference added); 1 when kept.
int AdoptCalculatorChild(std::vector<CValueCalculator*>& calculators, CDataDefObject* child);
// A new calculator named name, stamped with its tag and type id, one
// reference for the caller; null for any tag but "Calculate" (compared with
// case, as the registry's tags are).
CValueCalculator* CreateCalculatorChild(const char* tag, const char* name);
