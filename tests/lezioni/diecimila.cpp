// Una schermata di diecimila righe dopo il tasto: quanto ci mette ad
// arrivare al messaggio (strumenti/misura_testo.py).
#include <iostream>

#include "console.h"

int main()
{
    comando_console("cls");
    std::cout << "\n\tdiecimila righe dopo il tasto\n\n\t";
    comando_console("pause");
    comando_console("cls");
    for (int i = 1; i <= 10000; i++)
        std::cout << "\triga " << i << " di 10000\n";
    std::cout << "\n\t";
    comando_console("pause");
    return 0;
}
