// Una lezione che la pagina mostra diversa dal terminale: un long è di 8
// byte al terminale e di 4 nella pagina, e il più grande non è lo stesso.
#include <climits>
#include <iostream>

#include "console.h"
#include "uscita.h"

int main()
{
    comando_console("cls");
    std::cout << "\n\tI puntatori e i long\n\n";
    std::cout << "\tun puntatore occupa " << sizeof(int *) << " byte\n";
    std::cout << "\til long più grande: " << LONG_MAX << "\n\n\t";
    comando_console("pause");
    return esito_uscita();
}
