/*
 * Hands the command line to runProgram and returns its exit code.
 */
#include "shell/startup.h"

int main(int argc, char** argv) {
    return kelvora::runProgram(argc, argv);
}
