// Memoria dello heap letta prima che la lezione la scriva: nel terminale un
// valore qualunque (spesso 0), nella pagina quello dei byte mai scritti.
#include <iostream>

#include "console.h"

int main()
{
    int *voti = new int[3];
    voti[0] = 6;
    comando_console("cls");
    std::cout << "\n\tvoti[1] = " << voti[1] << "\n\n\t";
    comando_console("pause");
    delete[] voti;
    return 0;
}
