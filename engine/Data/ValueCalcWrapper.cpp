/*
 * Computes one number from a group of calculators and caches it until the dirty flag is set again.
 * GetValue calls Recompute when dirty, which first arranges the calculators into trees through
 * ResolveReferences and then evaluates the one named "Value". Formulas that read operands from a
 * bucket need SetValueOwner before GetValue. The owner pointer is not streamed, so it has to be
 * set again after Load.
 */
#include "engine/Data/ValueCalcWrapper.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/CalculatorChildren.h"
#include "engine/Data/ValueCalculator.h"
#include "platform/os/AsciiText.h"

#include <cstring>

namespace
{
// A presence flag and the smallest form of a calculator.
constexpr size_t MIN_CALC_ENTRY_BYTES = 4;
} // namespace

CValueCalcWrapper::~CValueCalcWrapper()
{
    ReleaseCalculators();
}

int CValueCalcWrapper::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t dirty = archive->ReadInt32();
    const float cachedValue = archive->ReadFloat();
    // Read into locals first; the wrapper's own list, flag and cached value change only when the
    // whole list has been read.
    std::vector<CValueCalculator*> calculators;
    const uint32_t count = archive->ReadCount(MIN_CALC_ENTRY_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        // An entry whose flag is not 1 carries no form and is not kept, so the list can end up
        // shorter than the count.
        if (archive->ReadInt32() != 1) {
            continue;
        }
        CValueCalculator* calculator = new CValueCalculator();
        if (calculator->Load(archive) == 0) {
            // No reference has been taken on it yet, so it is deleted directly, unlike those
            // already in the list.
            delete calculator;
            break;
        }
        calculator->AddRef();
        calculators.push_back(calculator);
    }
    if (archive->HasError()) {
        for (CValueCalculator* calculator : calculators) {
            DropOwnedCalculator(calculator);
        }
        return 0;
    }
    ReleaseCalculators();
    m_Calculators.swap(calculators);
    // A wrapper saved with a clear flag answers GetValue from the restored value without
    // computing.
    m_Dirty = dirty;
    m_CachedValue = cachedValue;
    return 1;
}

int CValueCalcWrapper::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_Dirty);
    archive->WriteFloat(m_CachedValue);
    archive->WriteInt32(int32_t(m_Calculators.size()));
    for (CValueCalculator* calculator : m_Calculators) {
        archive->WriteInt32(calculator != nullptr ? 1 : 0);
        if (calculator != nullptr) {
            calculator->Save(archive);
        }
    }
    return 1;
}

CDataDefObject* CValueCalcWrapper::FindChild(const char* tag, const char* name)
{
    return FindCalculatorChild(m_Calculators, name);
}

int CValueCalcWrapper::AddChild(CDataDefObject* child)
{
    return AdoptCalculatorChild(m_Calculators, child);
}

CDataDefObject* CValueCalcWrapper::CreateChild(const char* tag, const char* name)
{
    return CreateCalculatorChild(tag, name);
}

int CValueCalcWrapper::SetField(const char* name, const char* value)
{
    if (name == nullptr || !platform::EqualsNoCase(name, "ValueType")) {
        return 0;
    }
    // Any other text, or null, sets the type back to VALUE_TYPE_NONE and still counts as handled.
    const bool targetWorthy = value != nullptr && platform::EqualsNoCase(value, "IsTargetWorthy");
    m_ValueType = targetWorthy ? VALUE_TYPE_IS_TARGET_WORTHY : VALUE_TYPE_NONE;
    return 1;
}

int CValueCalcWrapper::OnEndLoadData()
{
    return 1;
}

HRESULT CValueCalcWrapper::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

// Each calculator decides by its own owner name whether it takes the bucket. A later change inside
// the same bucket does not set the flag; calling this or Recompute makes it count.
void CValueCalcWrapper::SetValueOwner(IPropertyBucket* owner, const char* ownerName)
{
    m_Dirty = 1;
    for (CValueCalculator* calculator : m_Calculators) {
        calculator->SetValueOwner(owner, ownerName);
    }
}

float CValueCalcWrapper::GetValue()
{
    if (m_Dirty != 0) {
        Recompute();
    }
    return m_CachedValue;
}

// When no calculator is named "Value", the flag stays set and the cached value unchanged, so the
// next GetValue tries again.
void CValueCalcWrapper::Recompute()
{
    ResolveReferences();
    for (CValueCalculator* calculator : m_Calculators) {
        if (platform::EqualsNoCase(calculator->GetInternalName(), "Value")) {
            m_CachedValue = float(calculator->Calculate());
            m_Dirty = 0;
        }
    }
}

void CValueCalcWrapper::ReleaseCalculators()
{
    std::vector<CValueCalculator*> calculators;
    calculators.swap(m_Calculators);
    for (CValueCalculator* calculator : calculators) {
        DropOwnedCalculator(calculator);
    }
}

// With A, B and a "Value" of "[A]+[B]" in the list, A and B move under "Value", which alone
// remains.
void CValueCalcWrapper::ResolveReferences()
{
    size_t index = 0;
    while (index < m_Calculators.size()) {
        CValueCalculator* calculator = m_Calculators[index];
        bool adopted = false;
        // The loop goes on after a hit, so each calculator that names this one is offered it as a
        // child.
        for (CValueCalculator* other : m_Calculators) {
            if (other != calculator && other->AttachReferencedCalculator(calculator) != 0) {
                adopted = true;
            }
        }
        if (adopted) {
            // It lives on as the child of the calculator that names it.
            m_Calculators.erase(m_Calculators.begin() + std::ptrdiff_t(index));
            // Gives up only the wrapper's own reference. The index stays, as the next entry has
            // moved into this place.
            calculator->Release();
        } else {
            ++index;
        }
    }
}
