// Lo scambio di due variabili: per valore non cambia nulla, con i
// puntatori sì. Tre schermate.

#include <iostream>

#include "console.h"
#include "indirizzo.h"
#include "uscita.h"

void intestazione()
{
    comando_console("cls");
    std::cout << "\n\tI.T.I.S. Corvandi\tLastrevo Ottarelo 4 INF serale";
    std::cout << "\n\n\tLo scambio di due variabili con i puntatori\n\n\n";
}

// Riceve delle copie: scambia le copie.
void scambia_copie(int a, int b)
{
    int c = a;
    a = b;
    b = c;
}

// Riceve gli indirizzi: scambia le variabili di chi chiama.
void scambia(int *a, int *b)
{
    int c = *a;
    *a = *b;
    *b = c;
}

int main()
{
    int x = 1;
    int y = 2;

    intestazione();
    std::cout << "\tx = " << x << ", y = " << y << "\n";
    std::cout << "\t&x = " << indirizzo(&x) << "\n\n\t";
    comando_console("pause");

    intestazione();
    scambia_copie(x, y);
    std::cout << "\tdopo scambia_copie(x, y): x = " << x << ", y = " << y << "\n\n\t";
    comando_console("pause");

    intestazione();
    scambia(&x, &y);
    std::cout << "\tdopo scambia(&x, &y): x = " << x << ", y = " << y << "\n\n\t";
    comando_console("pause");
    return esito_uscita();
}
