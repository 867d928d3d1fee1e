#include "vesko_play/startup.h"

int main(int argc, char** argv)
{
    return vesko::executar(argc, argv);
}
