// Una lista di mille nodi nello heap, poi di diecimila: la vista ne
// disegna i primi e gli ultimi, e dice quanti ne restano fuori.
#include <iostream>

#include "console.h"

struct nodo {
    int valore;
    nodo *prossimo;
};

int main()
{
    nodo *testa = nullptr;
    for (int i = 0; i < 1000; i++)
        testa = new nodo{i, testa};
    std::cout << "mille nodi, il primo vale " << testa->valore << "\n";
    comando_console("pause");
    for (int i = 1000; i < 10000; i++)
        testa = new nodo{i, testa};
    std::cout << "diecimila nodi, il primo vale " << testa->valore << "\n";
    comando_console("pause");
    return 0;
}
