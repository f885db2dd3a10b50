// The install run's events as lines of the run log ("placed: C:\QV4\a.txt").
#pragma once

#include <string>

#include "engine/install_view.h"

class RunLog;

void LogInstallEvent(RunLog& log, InstallEvent event, const std::string& subject);
