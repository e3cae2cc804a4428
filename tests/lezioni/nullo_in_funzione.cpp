// Una lista vuota passata a una funzione che legge il primo nodo: in un
// terminale il programma si ferma (errore di segmentazione) nella funzione.
#include <cstddef>
#include <iostream>

#include "console.h"

struct nodo {
    int valore;
    nodo *prossimo;
};

void stampa_primo(const nodo *testa)
{
    std::cout << "\tprimo valore: " << testa->valore << "\n";
}

int main()
{
    nodo *lista = NULL;
    comando_console("cls");
    std::cout << "\n\tla lista è vuota\n";
    stampa_primo(lista);
    comando_console("pause");
    return 0;
}
