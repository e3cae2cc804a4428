/* Un vettore nello heap, in C: malloc senza cast, come si scrive in C,
   system("pause") tra le schermate e void main come nei vecchi appunti. */

#include <stdio.h>
#include <stdlib.h>

void main()
{
    int n, i;
    int *v;

    system("cls");
    printf("\n\tI.T.I.S. Corvandi\tLastrevo Ottarelo 4 INF serale");
    printf("\n\n\tUn vettore nello heap, in C\n\n\n");
    printf("Quanti elementi? ");
    if (scanf("%d", &n) != 1 || n < 1 || n > 10)
        n = 4;
    v = malloc(n * sizeof *v);
    for (i = 0; i < n; i++)
        v[i] = i * i;
    printf("\nv[%d] = %d, l'ultimo elemento\n", n - 1, *(v + n - 1));
    system("pause");

    free(v);
    printf("\nfine");
}
