// Un avviso del compilatore che spiega quel che lo schermo mostra: 3 <= -1
// è vero, perché -1 diventa un unsigned enorme.
#include <iostream>

#include "console.h"

int main()
{
    unsigned int n = 3;
    int m = -1;
    comando_console("cls");
    std::cout << "\n\t3 <= -1 vale " << (n <= m) << "\n\n\t";
    comando_console("pause");
    return 0;
}
