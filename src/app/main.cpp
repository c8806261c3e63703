// dronesim: the game and its command-line tools.
#include "app/cli.h"

int main(int argc, char** argv) { return runCli(argc, argv); }
