/* getchar(); come pausa, come in tanti appunti di C. */

#include <stdio.h>

int main(void)
{
    int x = 7;
    int *p = &x;
    printf("Prima schermata: x = %d\n", *p);
    printf("Premi Invio per continuare...");
    getchar();
    *p = 8;
    printf("Seconda schermata: x = %d\n", x);
    return 0;
}
