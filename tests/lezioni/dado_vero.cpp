// Un numero dal generatore vero del sistema (std::random_device), che la
// pagina non annota: rifatta, la lezione scriverebbe un altro numero, e i
// passi non si mostrano.
#include <iostream>
#include <random>

#include "console.h"

int main()
{
    std::random_device vero;
    unsigned numero = vero();
    comando_console("cls");
    std::cout << "\n\tun numero a caso: " << numero << "\n\n\t";
    comando_console("pause");
    return 0;
}
