// Un calcolo lungo dopo la seconda schermata (un secondo o più).
#include <iostream>

#include "console.h"

int main()
{
    unsigned long somma = 0;
    comando_console("cls");
    std::cout << "\n\tprima schermata\n\n\t";
    comando_console("pause");
    comando_console("cls");
    std::cout << "\n\tora conto fino a 400 milioni\n\n\t";
    comando_console("pause");
    for (unsigned long i = 0; i < 400000000; i++)
        somma += i % 7;
    comando_console("cls");
    std::cout << "\n\tsomma = " << somma << "\n\n\t";
    comando_console("pause");
    return 0;
}
