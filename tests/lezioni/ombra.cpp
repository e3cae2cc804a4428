// Due variabili con lo stesso nome, in due blocchi, e un puntatore a
// funzione.
#include <iostream>

#include "console.h"

int triplo(int n)
{
    return 3 * n;
}

int main()
{
    int x = 1;
    int *p = &x;
    int (*f)(int) = &triplo;
    {
        int x = 2;
        int *q = &x;
        std::cout << *p << " " << *q << " " << f(x) << "\n";
        comando_console("pause");
    }
    comando_console("pause");
    return 0;
}
