// Una lista di tre nodi, percorsa con ->, poi resa nodo per nodo.
#include <iostream>

#include "console.h"

struct nodo {
    int valore;
    nodo *prossimo;
};

int main()
{
    nodo *testa = nullptr;
    // Counting down while inserting at the head leaves the nodes in ascending order: 1, 2, 3.
    for (int i = 3; i >= 1; i--)
        testa = new nodo{i, testa};
    int somma = 0;
    for (nodo *c = testa; c != nullptr; c = c->prossimo) {
        somma += c->valore;
        if (c->valore == 2)
            comando_console("pause");
    }
    std::cout << "somma = " << somma << "\n";
    comando_console("pause");
    while (testa != nullptr) {
        // The successor is saved first, because reading testa->prossimo after the delete would
        // touch freed memory.
        nodo *dopo = testa->prossimo;
        delete testa;
        testa = dopo;
    }
    comando_console("pause");
    return 0;
}
