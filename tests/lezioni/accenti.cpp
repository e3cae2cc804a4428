// Una lezione con le lettere accentate dell'italiano: la console di Windows
// le mostra come le ha scritte l'insegnante.
#include <iostream>

#include "console.h"

int main()
{
    int variabile = 5;
    int *puntatore = &variabile;
    *puntatore = 7;
    comando_console("cls");
    std::cout << "\n\tla variabile è cambiata, perché *puntatore = 7: ora vale "
              << variabile << ", più di prima\n\n\t";
    comando_console("pause");
    return 0;
}
