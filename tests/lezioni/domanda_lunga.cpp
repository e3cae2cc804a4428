// Una pausa dopo una domanda lunga sulla stessa riga: il messaggio della
// pausa va a capo a metà, al terminale e nella pagina.
#include <iostream>

#include "console.h"

int main()
{
    int voto = 8;
    comando_console("cls");
    std::cout << "\n\til voto della verifica sui puntatori, scritto qui: " << voto << "; ";
    comando_console("pause");
    return 0;
}
