// Interi piccoli: un unsigned char si legge senza segno, un signed char
// con il segno, un char come carattere.
#include <iostream>

#include "console.h"

int main()
{
    unsigned char byte = 200;
    signed char piccolo = -5;
    char lettera = 'A';
    comando_console("cls");
    std::cout << "byte = " << static_cast<int>(byte) << ", piccolo = " << static_cast<int>(piccolo)
              << ", lettera = " << lettera << "\n";
    comando_console("pause");
    return 0;
}
