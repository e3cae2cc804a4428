// Cinque indirizzi su una riga: al terminale (64 bit) la riga va a capo,
// nella pagina (32 bit) no. È la differenza voluta degli indirizzi.
#include <iostream>

#include "console.h"

int main()
{
    int a = 1, b = 2, c = 3, d = 4, e = 5;
    comando_console("cls");
    std::cout << "\n\tindirizzi: " << &a << " " << &b << " " << &c << " " << &d << " " << &e
              << "\n\tfine della riga\n\n\t";
    comando_console("pause");
    return a + b + c + d + e - 15;
}
