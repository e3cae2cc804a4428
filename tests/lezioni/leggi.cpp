// La lezione legge dalla tastiera: un numero, poi un nome.
#include <iostream>
#include <string>

#include "console.h"

int main()
{
    int n = -1;
    std::string nome;
    comando_console("cls");
    std::cout << "\n\tscrivi un numero: ";
    std::cin >> n;
    std::cout << "\n\thai scritto " << n << ", il doppio fa " << 2 * n << "\n\n\t";
    comando_console("pause");
    comando_console("cls");
    std::cout << "\n\tcome ti chiami? ";
    // The formatted read of n stops before the newline; std::ws skips leading whitespace, so a
    // leftover newline cannot end getline at once with an empty name.
    std::getline(std::cin >> std::ws, nome);
    std::cout << "\n\tciao " << nome << "\n\n\t";
    comando_console("pause");
    return 0;
}
