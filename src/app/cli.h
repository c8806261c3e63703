#pragma once

// The `dronesim` command line: play (the default), run --headless, version.
// Returns the process exit status.
int runCli(int argc, char** argv);
