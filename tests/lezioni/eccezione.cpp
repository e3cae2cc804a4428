// Un'eccezione lanciata dopo una pausa dentro un try, e presa; poi una
// lanciata e mai presa, che ferma il programma.
#include <iostream>

#include "console.h"

int main()
{
    try {
        comando_console("cls");
        std::cout << "\n\tnel try\n\n\t";
        comando_console("pause");
        throw 42;
    } catch (int e) {
        comando_console("cls");
        std::cout << "\n\tpresa: " << e << "\n\n\t";
    }
    comando_console("pause");
    comando_console("cls");
    std::cout << "\n\tora una senza catch\n";
    throw 7;
}
