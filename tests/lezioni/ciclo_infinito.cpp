// Un ciclo che non finisce mai: la pagina resta dello studente, e il
// programma si ferma con un pulsante.
#include <iostream>

#include "console.h"

int main()
{
    unsigned long long giri = 0;
    comando_console("cls");
    std::cout << "\n\tprima schermata\n\n\t";
    comando_console("pause");
    std::cout << "\n\tgiro per sempre\n";
    for (;;) {
        giri = giri + 1;
        if (giri == 0)
            std::cout << "\tun giro completo\n";
    }
}
