// Lo scambio di due interi: per puntatore e per riferimento, con una pausa
// dentro la funzione.
#include <iostream>

#include "console.h"

void scambia(int *a, int *b)
{
    int temp = *a;
    *a = *b;
    *b = temp;
    std::cout << "dentro scambia: *a = " << *a << ", *b = " << *b << "\n";
    comando_console("pause");
}

void scambia_per_riferimento(int &a, int &b)
{
    int temp = a;
    a = b;
    b = temp;
    comando_console("pause");
}

int main()
{
    int x = 1;
    int y = 2;
    scambia(&x, &y);
    std::cout << "x = " << x << ", y = " << y << "\n";
    scambia_per_riferimento(x, y);
    std::cout << "x = " << x << ", y = " << y << "\n";
    comando_console("pause");
    return 0;
}
