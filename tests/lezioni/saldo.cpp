// Un'eccezione della libreria mai presa: nel terminale "terminate called
// after throwing an instance of 'std::runtime_error'", il suo what() e
// l'abort; "mai scritto" non si vede.
#include <iostream>
#include <stdexcept>

#include "console.h"

void preleva(int *saldo, int quanto)
{
    int resto = *saldo - quanto;
    if (resto < 0)
        throw std::runtime_error("saldo insufficiente");
    *saldo = resto;
}

int main()
{
    int saldo = 10;
    comando_console("cls");
    std::cout << "\n\tsaldo = " << saldo << "\n\n\t";
    comando_console("pause");
    preleva(&saldo, 4);
    std::cout << "\n\tora saldo = " << saldo << "\n";
    preleva(&saldo, 30);
    std::cout << "\tmai scritto\n";
    return 0;
}
