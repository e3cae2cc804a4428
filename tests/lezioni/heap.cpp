// Lo heap: un array preso da una funzione attraverso un int **, un blocco
// perso, un blocco di malloc, e un puntatore che resta pendente.
#include <cstdlib>
#include <iostream>

#include "console.h"

void prendi(int **p)
{
    *p = new int[3];
    for (int i = 0; i < 3; i++)
        (*p)[i] = (i + 1) * 10;
}

int main()
{
    int *v = nullptr;
    prendi(&v);
    std::cout << v[0] << " " << v[2] << "\n";
    comando_console("pause");
    int *perso = new int(7);
    perso = nullptr;
    double *d = (double *)std::malloc(2 * sizeof(double));
    d[0] = 1.5;
    d[1] = 2.5;
    comando_console("pause");
    int *pendente = v;
    delete[] v;
    std::free(d);
    std::cout << (pendente != nullptr) << "\n";
    comando_console("pause");
    return 0;
}
