// Una ricorsione di tante chiamate una dentro l'altra quante se ne
// scrivono, con una pausa nella più profonda: la lezione arriva in fondo e
// torna su, come al terminale, e la vista disegna le prime e le ultime
// chiamate.
#include <iostream>

#include "console.h"

int chiamate = 0;

int conta(int n)
{
    chiamate++;
    if (n == 0) {
        std::cout << "in fondo dopo " << chiamate << " chiamate\n";
        comando_console("pause");
        return 0;
    }
    int sotto = conta(n - 1);
    return (sotto * 3 + n) % 1000003;
}

int main()
{
    int quante = 0;
    std::cout << "quante chiamate? ";
    std::cin >> quante;
    int risultato = conta(quante);
    std::cout << "risultato " << risultato << "\n";
    comando_console("pause");
    return 0;
}
