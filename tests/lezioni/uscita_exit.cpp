// exit() dopo l'ultima pausa: la lezione finisce come se main tornasse.
#include <cstdlib>
#include <iostream>

#include "console.h"

void termina()
{
    std::exit(0);
}

int main()
{
    comando_console("cls");
    std::cout << "\n\tprima schermata\n\n\t";
    comando_console("pause");
    comando_console("cls");
    std::cout << "\n\tultima schermata\n\n\t";
    comando_console("pause");
    termina();
    std::cout << "\tmai scritto\n";
    return 0;
}
