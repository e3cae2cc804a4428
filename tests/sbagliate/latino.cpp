// Una lezione salvata in Latin-1 da un vecchio editor.
#include <iostream>

#include "console.h"
#include "uscita.h"

int main()
{
    comando_console("cls");
    std::cout << "\n\tperché un puntatore?\n\n\t";
    comando_console("pause");
    return esito_uscita();
}
