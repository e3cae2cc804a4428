// Una scrittura attraverso un puntatore nullo: in un terminale il
// programma si ferma (errore di segmentazione), e "*p = 5" non si vede.
#include <cstddef>
#include <iostream>

#include "console.h"

int main()
{
    int *p = NULL;
    comando_console("cls");
    std::cout << "\n\tp non punta a niente\n\n\t";
    comando_console("pause");
    std::cout << "\n\tscrivo attraverso p\n";
    *p = 5;
    std::cout << "\t*p = " << *p << "\n";
    comando_console("pause");
    return 0;
}
