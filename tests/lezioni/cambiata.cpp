// Una lezione cambiata da un insegnante: altri nomi e valori, l'asterisco
// attaccato al tipo, il cambio di schermata in una funzione, un valore
// cambiato tramite un puntatore (e riletto), una schermata tolta con un
// commento, un puntatore rimesso a NULL.
#include <cstddef>
#include <iostream>

#include "console.h"
#include "indirizzo.h"

void nuova_schermata()
{
    comando_console("pause");
    comando_console("cls");
}

int main()
{
    int numero = 7;
    int* freccia = NULL;
    int **doppia = NULL;

    comando_console("cls");
    std::cout << "numero = " << numero << "\n";
    nuova_schermata();

    freccia = &numero;
    doppia = &freccia;
    std::cout << "&numero = " << indirizzo(&numero) << "\n";
    nuova_schermata();

    **doppia = 10;
    std::cout << "numero = " << **doppia << "\n";
    // nuova_schermata();
    // std::cout << "una schermata tolta\n";
    nuova_schermata();

    freccia = NULL;
    std::cout << "freccia = " << indirizzo(freccia) << "\n";
    comando_console("pause");
    return 0;
}
