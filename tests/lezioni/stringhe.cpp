// Le stringhe di C: un array di char col suo terminatore, una stringa
// costante, un puntatore dentro l'array.
#include <cstring>
#include <iostream>

#include "console.h"

int main()
{
    char frase[12] = "ciao";
    const char *nome = "Mario";
    char *spazio = &frase[4];
    std::strcat(frase, " mondo");
    std::cout << frase << ", " << nome << "\n";
    comando_console("pause");
    return 0;
}
