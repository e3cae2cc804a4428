// Un ciclo di un milione di giri tra due schermate: quanto costa la vista
// (strumenti/misura_ciclo.py).
#include <iostream>

#include "console.h"

int main()
{
    unsigned long somma = 0;
    comando_console("cls");
    std::cout << "\n\tun milione di giri dopo il tasto\n\n\t";
    comando_console("pause");
    for (unsigned long i = 0; i < 1000000; i++) {
        unsigned long resto = i % 7;
        somma += resto;
    }
    comando_console("cls");
    std::cout << "\n\tsomma = " << somma << "\n\n\t";
    comando_console("pause");
    return 0;
}
