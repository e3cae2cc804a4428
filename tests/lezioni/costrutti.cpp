// Quel che si compila nel terminale si compila anche nella pagina: main
// dentro un try, un array di lunghezza variabile (un'estensione di GNU),
// un'intestazione accanto alla lezione.
#include <iostream>

#include "console.h"
#include "costrutti.h"

// int v[n] è un'estensione di GNU: con -Wpedantic il compilatore lo dice.
#pragma GCC diagnostic ignored "-Wpedantic"

int main()
try {
    int n = quanti;
    int v[n];
    for (int i = 0; i < n; i++)
        v[i] = i * i;
    comando_console("cls");
    std::cout << "\n\tv[2] = " << v[2] << "\n\n\t";
    comando_console("pause");
    throw 1;
} catch (int e) {
    comando_console("cls");
    std::cout << "\n\tpresa " << e << "\n\n\t";
    comando_console("pause");
    return 0;
}
