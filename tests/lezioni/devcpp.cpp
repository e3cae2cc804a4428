// Una lezione scritta per Dev-C++: system("cls") e system("PAUSE"), senza
// console.h.
#include <cstdlib>
#include <iostream>

int main()
{
    int x = 5;
    int *p = &x;
    system("cls");
    std::cout << "\n\tx vale " << *p << "\n\n\t";
    system("PAUSE");
    system("CLS");
    std::cout << "\n\tfine\n\n\t";
    system(" pause ");
    return 0;
}
