// Un blocco con due pause dentro: le sue righe si segnano quando girano,
// non tutte alla prima.
#include <iostream>

#include "console.h"

int main()
{
    int x = 1;
    comando_console("cls");
    {
        int y = 2;
        std::cout << x + y << "\n";
        comando_console("pause");
        y = 3;
        comando_console("pause");
    }
    comando_console("pause");
    return 0;
}
