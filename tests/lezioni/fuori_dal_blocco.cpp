// Una scrittura oltre la fine di un blocco dello heap: nel terminale, di
// solito, niente (il blocco vero è un poco più grande), o "free(): invalid
// next size" al delete[]; nella pagina si ferma alla scrittura.
#include <iostream>

#include "console.h"

int main()
{
    int *voti = new int[3];
    comando_console("cls");
    std::cout << "\n\tprima\n";
    for (int i = 0; i <= 3; i++)
        voti[i] = 6 + i;
    std::cout << "\tdopo: " << voti[0] << "\n";
    delete[] voti;
    return 0;
}
