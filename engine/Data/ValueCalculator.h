#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IPropertyBucket;

// A "Calculate" element: a number computed from live values with a
// one-operator expression over bracketed names ("[Level] * 2", "[A]<[B]").
// Operand values come from nested calculators of that internal name or from
// the value owner (a player, a city or a unit answering IPropertyBucket);
// the result is clamped to "Min" / "Max" once a "Min" was read.
//
// Operators: + - * / ^ (power) % (remainder of the operands truncated to
// integers) < and > (1 or 0). The first of these characters in the whole
// expression is the operator, inside brackets too. A division or remainder
// by zero answers 0 with a "WARNING: " line.
//
// Threads: one thread at a time; the value owner is borrowed and must
// outlive its use by Calculate.
class CValueCalculator : public CDataDefObject
{
public:
    static constexpr int32_t TYPE_ID = 108;
    static constexpr const char* TAG = "Calculate";

    CValueCalculator();
    // The base, the expression, the limits, the value, the owner (name and
    // pointer), the operator and the operand names; every child deep-copied.
    CValueCalculator(const CValueCalculator& other);
    CValueCalculator& operator=(const CValueCalculator&) = delete;
    // Releases the children.
    ~CValueCalculator() override;

    // After the base form: expression, min, max and value (each a 4-byte
    // float), the operator byte, the operator position and has-min (int32),
    // the owner name, the children (int32 count, each child's whole form),
    // the operand names (int32 count, texts). Load does not parse the
    // expression again; 0 when the stream ends early (logged) or holds a
    // negative count.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    // The first child whose name hash is that of the name; the tag is not compared.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // 0 for a child whose name is already held or that is no calculator.
    int AddChild(CDataDefObject* child) override;
    // Only for the tag "Calculate" (any case): the child of that name when
    // held, else a new calculator, not yet adopted. One reference for the caller.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "Expression", "Min", "Max", "ValueOwner" (exact case): 1. Others: 0.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Calculators are never written on their own: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;

    // Computes, stores and returns the value.
    double Calculate();
    // Stores the expression and parses it: the bracketed names are appended
    // to those held, and the operator found. An empty text changes nothing else.
    void SetExpression(const char* text);
    // The bucket becomes this calculator's owner when the owner name is null
    // or empty, when this calculator names no owner, or when the names are
    // equal (case-sensitive); every child decides by the same rule.
    void SetValueOwner(IPropertyBucket* owner, const char* ownerName);
    // Adopts the other when this calculator's operand names hold its internal
    // name, else offers it to each child in turn. 1 when someone adopted it.
    int AttachReferencedCalculator(CValueCalculator* other);
    // Appends the operand names.
    void GetOperandNames(std::vector<std::string>& names) const;

    const std::string& GetExpression() const { return m_Expression; }
    double GetMin() const { return m_Min; }
    double GetMax() const { return m_Max; }
    double GetValue() const { return m_Value; }
    bool HasMin() const { return m_HasMin != 0; }
    // The operator character, 0 when the expression has none yet.
    char GetOperator() const { return m_Operator; }
    int32_t GetOperatorPosition() const { return m_OperatorPosition; }
    const std::string& GetValueOwnerName() const { return m_ValueOwnerName; }
    // Borrowed; the calculator holds one reference on each.
    const std::vector<CValueCalculator*>& GetChildren() const { return m_Children; }

    // Builds the field-name table once; the type registry calls it with the
    // other tables so no loading thread builds it.
    static void RegisterFieldNames();

private:
    void ReleaseChildren();
    double Apply(double left, double right) const;

    std::string m_Expression;
    std::vector<std::string> m_OperandNames;       // in order of appearance
    double m_Min = 0.0;
    double m_Max;                                  // the largest finite float unless "Max" is read
    double m_Value = 0.0;                          // the last result
    std::vector<CValueCalculator*> m_Children;
    std::map<std::string, double> m_OperandValues; // rebuilt by every Calculate
    std::string m_ValueOwnerName;
    IPropertyBucket* m_ValueOwner = nullptr;       // borrowed
    char m_Operator = 0;
    int32_t m_OperatorPosition = -1;
    int32_t m_HasMin = 0;
};

// Drops an owner's reference: the owner's drop ends the keep-alive, so the
// last holder frees the calculator.
void DropOwnedCalculator(CValueCalculator* calculator);
