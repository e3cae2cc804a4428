// Una scrittura oltre la fine di un array: nel terminale "stack smashing
// detected" all'uscita da main, dopo "dopo:"; nella pagina si ferma prima.
#include <iostream>

#include "console.h"

int main()
{
    int voti[3] = {6, 7, 8};
    comando_console("cls");
    std::cout << "\n\tprima\n";
    for (int i = 0; i <= 3; i++)
        voti[i] += 1;
    std::cout << "\tdopo: " << voti[0] << "\n";
    return 0;
}
