// Un assert falso: in un terminale il programma si ferma e dice quale.
#include <cassert>
#include <cstddef>
#include <iostream>

#include "console.h"

int main()
{
    int *p = NULL;
    comando_console("cls");
    std::cout << "\n\tcontrollo p\n";
    assert(p != NULL);
    std::cout << "\tp va bene\n\n\t";
    comando_console("pause");
    return 0;
}
