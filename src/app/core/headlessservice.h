#pragma once

#include "render/jobsettings.h"

#include <QString>

namespace ordexa::app {

// Runs the program without windows: the start-up work, then the poll until SIGTERM or SIGINT,
// which end it after the job in hand. With `once`, one scan and the exit status: 0 when every
// job went through, 1 when a job failed, 2 when the settings are not valid, 3 when files were left
// because their writers did not seem done with them (one line each on standard error). With
// `waitMs` above 0, scans follow until those files are taken, for at most that long.
int runHeadless(render::RunMode mode, const QString& executablePath, bool once, int waitMs = 0);

} // namespace ordexa::app
