#include "uscita.h"

#include <cstdio>
#include <iostream>

int esito_uscita()
{
    // Un errore di scrittura si vede spesso solo svuotando il buffer.
    std::cout.flush();
    const bool scritta = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (scritta)
        return 0;

    // Chi usa il programma in uno script non deve credere che sia andato tutto bene.
    std::fputs("puntatori: impossibile scrivere la lezione sullo standard output\n", stderr);
    return 1;
}
