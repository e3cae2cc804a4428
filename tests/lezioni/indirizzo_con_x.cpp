// Un indirizzo stampato con %x, come nei vecchi corsi di C: al terminale e
// nella pagina è un numero diverso, come ogni indirizzo.
#include <cstdio>

#include "console.h"

int main()
{
    int x = 5;
    comando_console("cls");
    printf("\n\tx vale %d e sta a %x\n\n\t", x, (unsigned)(unsigned long)&x);
    comando_console("pause");
    return 0;
}
