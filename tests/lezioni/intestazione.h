// Un'intestazione dell'insegnante, accanto alla lezione: le sue funzioni
// hanno la loro chiamata, e le sue righe si segnano sotto la lezione.
#ifndef INTESTAZIONE_H
#define INTESTAZIONE_H

#include <iostream>

#include "console.h"

inline void raddoppia(int *p)
{
    *p = 2 * *p;
    std::cout << "\tin raddoppia: " << p << "\n\n\t";
    comando_console("pause");
}

#endif
