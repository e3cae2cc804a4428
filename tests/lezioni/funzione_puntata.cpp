// La pausa raggiunta attraverso un puntatore a funzione.
#include <iostream>

#include "console.h"

void mostra(const char *testo)
{
    comando_console("cls");
    std::cout << "\n\t" << testo << "\n\n\t";
    comando_console("pause");
}

void due_volte(void (*azione)(const char *))
{
    azione("prima volta");
    azione("seconda volta");
}

int main()
{
    // The & is optional: a function name converts to a pointer by itself, so the bare mostra
    // passed below gives the same address.
    void (*azione)(const char *) = &mostra;
    due_volte(mostra);
    azione("terza volta");
    return 0;
}
