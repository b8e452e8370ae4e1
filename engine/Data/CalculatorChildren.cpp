/*
 * Finds, adopts and creates value calculators for a list that holds one reference per entry. A
 * calculator made here carries the caller's reference, and adopting it adds the list's own, so the
 * caller still releases its own afterwards.
 */
#include "engine/Data/CalculatorChildren.h"

#include "engine/Data/ValueCalculator.h"

#include <cstring>
#include <new>

CValueCalculator* FindCalculatorChild(const std::vector<CValueCalculator*>& calculators, const char* name)
{
    const int32_t key = HashDefName(name);
    for (CValueCalculator* calculator : calculators) {
        // The hash alone decides, so case does not matter and the earliest entry wins among
        // duplicates.
        if (calculator != nullptr && calculator->GetNameHash() == key) {
            calculator->AddRef();
            return calculator;
        }
    }
    return nullptr;
}

int AdoptCalculatorChild(std::vector<CValueCalculator*>& calculators, CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != CValueCalculator::TYPE_ID) {
        return 0;
    }
    // The type id is a plain settable field, so the cast confirms the class before the pointer is
    // stored.
    auto* calculator = dynamic_cast<CValueCalculator*>(child);
    if (calculator == nullptr) {
        return 0;
    }
    calculator->AddRef();
    calculators.push_back(calculator);
    return 1;
}

CValueCalculator* CreateCalculatorChild(const char* tag, const char* name)
{
    if (tag == nullptr || std::strcmp(tag, CValueCalculator::TAG) != 0) {
        return nullptr;
    }
    auto* calculator = new (std::nothrow) CValueCalculator();
    if (calculator == nullptr) {
        return nullptr;
    }
    calculator->AddRef();
    calculator->SetTagName(CValueCalculator::TAG);
    calculator->SetTypeID(CValueCalculator::TYPE_ID);
    calculator->SetInternalName(name, 0);
    return calculator;
}
