// Un dado con l'ora come seme: la lezione rifatta per mostrarne i passi
// rilegge la stessa ora, e tira lo stesso dado.
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "console.h"

int main()
{
    std::srand(static_cast<unsigned>(std::time(nullptr) + std::clock()));
    int dado = std::rand() % 6 + 1;
    comando_console("cls");
    std::cout << "\n\tdado " << dado << "\n";
    int doppio = 2 * dado;
    std::cout << "\n\til doppio fa " << doppio << "\n\n\t";
    comando_console("pause");
    return 0;
}
