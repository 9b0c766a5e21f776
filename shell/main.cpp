/*
 * Hands the command line to AppMain and returns its result.
 */
#include "shell/AppMain.h"

int main(int argc, char** argv)
{
    return AppMain(argc, argv);
}
