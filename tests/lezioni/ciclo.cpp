// Un ciclo fra due pause: la sua variabile e quella del suo corpo nascono e
// finiscono prima della seconda schermata.
#include <iostream>

#include "console.h"

int main()
{
    int somma = 0;
    comando_console("cls");
    std::cout << "inizio\n";
    comando_console("pause");
    for (int i = 0; i < 3; i++) {
        int doppio = 2 * i;
        somma += doppio;
    }
    std::cout << "somma = " << somma << "\n";
    comando_console("pause");
    return 0;
}
