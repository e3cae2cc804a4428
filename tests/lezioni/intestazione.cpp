// Una lezione con una sua intestazione, che ha una funzione con una pausa.
#include <iostream>

#include "console.h"
#include "intestazione.h"

int main()
{
    int n = 4;
    comando_console("cls");
    std::cout << "\n\tn = " << n << ", &n = " << &n << "\n";
    raddoppia(&n);
    return 0;
}
