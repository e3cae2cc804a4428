// Console su Windows: "cls" e "pause" li esegue l'interprete dei comandi.
#include "console.h"

#include <cstdlib>
#include <iostream>

void comando_console(const char *riga)
{
    // Con l'uscita su file il testo resterebbe nel buffer e il messaggio di
    // "pause" finirebbe prima della schermata.
    std::cout.flush();
    std::system(riga);
}
