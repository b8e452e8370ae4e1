#include "ShellRaiseNarrative.h"

SShellRaiseResult RaiseStoryNotice(const std::vector<std::string>& /*words*/, std::string& /*lineOut*/,
                                  std::string& /*errorOut*/)
{
    return {};
}
