// Una divisione intera per zero: in un terminale il programma si ferma.
#include <iostream>

#include "console.h"

int main()
{
    int dieci = 10;
    int zero = 0;
    comando_console("cls");
    std::cout << "\n\tdivido " << dieci << " per " << zero << "\n";
    int quoziente = dieci / zero;
    std::cout << "\tquoziente = " << quoziente << "\n\n\t";
    comando_console("pause");
    return 0;
}
