// Una lezione che legge numeri fino alla fine dell'input (while (cin >> x)):
// al terminale Ctrl+D; nella pagina anche il pulsante "Fine dell'input".
#include <iostream>

#include "console.h"

int main()
{
    int x = 0;
    int somma = 0;
    comando_console("cls");
    std::cout << "\n\tscrivi dei numeri, poi la fine dell'input: ";
    while (std::cin >> x)
        somma += x;
    std::cout << "\n\tsomma = " << somma << "\n\n\t";
    comando_console("pause");
    return 0;
}
