#pragma once

class CProcessTimeout;

// Told once when a CProcessTimeout's time runs out.
class IProcessTimeoutListener
{
public:
    virtual ~IProcessTimeoutListener() = default;
    virtual void OnProcessTimeout(CProcessTimeout* timeout) = 0;
};
