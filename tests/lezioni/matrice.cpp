// Un array a due dimensioni con puntatori const, un puntatore senza valore,
// e un array percorso con p++ fino a dopo la fine.
#include <iostream>

#include "console.h"

int main()
{
    int m[2][3] = {{1, 2, 3}, {4, 5, 6}};
    const int *cella = &m[1][2];
    int *const primo = &m[0][0];
    int *senza_valore;
    int v[4] = {1, 2, 3, 4};
    int *p = v;
    int somma = 0;
    while (p != v + 4)
        somma += *p++;
    std::cout << *cella << " " << *primo << " " << somma << "\n";
    comando_console("pause");
    senza_valore = &somma;
    std::cout << *senza_valore << "\n";
    comando_console("pause");
    return 0;
}
