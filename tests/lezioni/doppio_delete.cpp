// Un blocco reso due volte: nel terminale "free(): double free detected in
// tcache 2" e l'abort; "mai scritto" non si vede.
#include <iostream>

#include "console.h"

int main()
{
    int *p = new int(5);
    comando_console("cls");
    std::cout << "\n\t*p = " << *p << "\n\n\t";
    comando_console("pause");
    delete p;
    std::cout << "\n\treso\n";
    delete p;
    std::cout << "\tmai scritto\n";
    return 0;
}
