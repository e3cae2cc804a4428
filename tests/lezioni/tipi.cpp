// Una lezione con altri tipi: un double e il suo puntatore, un array e un
// puntatore dentro, un blocco dallo heap, una struct, un char che vive in
// un blocco solo.
#include <iostream>

#include "console.h"

struct punto {
    int x;
    int y;
};

int main()
{
    double prezzo = 2.5;
    double *p_prezzo = &prezzo;
    int voti[3] = {6, 7, 8};
    int *terzo = &voti[2];
    comando_console("cls");
    std::cout << "prezzo = " << *p_prezzo << ", voti[2] = " << *terzo << "\n";
    comando_console("pause");

    int *dallo_heap = new int(4);
    punto origine = {0, 0};
    punto *p_origine = &origine;
    std::cout << *dallo_heap << " " << p_origine->x << "\n";
    comando_console("pause");
    {
        char lettera = 'A';
        std::cout << lettera << " " << voti[1] << "\n";
        comando_console("pause");
    }
    delete dallo_heap;
    comando_console("pause");
    return 0;
}
