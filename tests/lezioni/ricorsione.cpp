// Una funzione ricorsiva con una pausa in fondo: tre chiamate sulla pila,
// e una variabile globale che le conta.
#include <iostream>

#include "console.h"

int chiamate = 0;

int fattoriale(int n)
{
    chiamate++;
    if (n <= 1) {
        comando_console("pause");
        return 1;
    }
    int resto = fattoriale(n - 1);
    return n * resto;
}

int main()
{
    int risultato = fattoriale(3);
    std::cout << risultato << " " << chiamate << "\n";
    comando_console("pause");
    return 0;
}
