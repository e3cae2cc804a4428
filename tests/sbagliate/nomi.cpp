// Una lezione con una funzione che ha il nome di una della libreria di C.
#include <iostream>

#include "console.h"
#include "uscita.h"

// Prende un intero dallo heap e ne mette l'indirizzo in *p.
void alloca(int **p)
{
    *p = new int(3);
}

int main()
{
    int *q = nullptr;
    alloca(&q);
    comando_console("cls");
    std::cout << "\n\t*q = " << *q << "\n\n\t";
    delete q;
    comando_console("pause");
    return esito_uscita();
}
