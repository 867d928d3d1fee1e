/*
 * Hands the process's arguments, standard streams and a clock to run_command_line.
 */
#include "vesko_play/services/metadata/cli.h"

#include <iostream>

int main(int argc, char* argv[])
{
    return vesko::metadata::run_command_line({argv, argv + argc}, std::cout, std::cerr, vesko::Clock());
}
