// Una schermata di 40 righe, più alta del terminale.
#include <iostream>

#include "console.h"

int main()
{
    comando_console("cls");
    for (int i = 1; i <= 40; i++)
        std::cout << "\triga " << i << "\n";
    std::cout << "\n\t";
    comando_console("pause");
    comando_console("cls");
    std::cout << "\n\tfine\n\n\t";
    comando_console("pause");
    return 0;
}
