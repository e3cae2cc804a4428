// Un array di puntatori: tre[1] contiene un indirizzo, e il percorso lo
// dice come indirizzo, mai come numero.
#include <iostream>

#include "console.h"

int main()
{
    int a = 1;
    int b = 2;
    int c = 3;
    int *tre[3] = {&a, &b, &c};
    comando_console("cls");
    std::cout << "*tre[1] = " << *tre[1] << "\n";
    comando_console("pause");
    return 0;
}
