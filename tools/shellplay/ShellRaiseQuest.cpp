#include "ShellRaiseNarrative.h"

SShellRaiseResult RaiseQuestNotice(const std::vector<std::string>& /*words*/, std::string& /*lineOut*/,
                                  std::string& /*errorOut*/)
{
    return {};
}
