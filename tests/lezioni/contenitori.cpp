// Una std::string e un std::vector: il loro testo e i loro elementi, e un
// puntatore dentro il vector.
#include <iostream>
#include <string>
#include <vector>

#include "console.h"

int main()
{
    std::string nome = "Giulia";
    std::vector<int> voti = {6, 7, 8};
    int *secondo = &voti[1];
    std::cout << nome << " " << *secondo << "\n";
    comando_console("pause");
    return 0;
}
