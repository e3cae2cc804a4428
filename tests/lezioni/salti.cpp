// Salti che il terminale accetta: una variabile dichiarata dopo un case
// senza graffe, e un goto in avanti oltre una dichiarazione (senza valore
// iniziale, come il C++ permette).
#include <iostream>

#include "console.h"

int main()
{
    int scelta = 2;
    comando_console("cls");
    switch (scelta) {
    case 1:
        int doppio;
        doppio = 2 * scelta;
        std::cout << "\n\tdoppio = " << doppio << "\n";
        break;
    case 2:
        std::cout << "\n\tscelta 2\n\n\t";
        break;
    }
    if (scelta > 1)
        goto fine;
    int mai;
    mai = 1;
    std::cout << "\tmai = " << mai << "\n";
fine:
    comando_console("pause");
    return 0;
}
